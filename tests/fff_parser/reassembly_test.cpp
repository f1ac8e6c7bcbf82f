// Joining FLIR chunks into the FFF block (the join rule itself, shared with
// the engine, is tested with the format core).
#include <gtest/gtest.h>

#include <vector>

#include "fff_parser/flir_segments.h"
#include "fff_test_files.h"

namespace fff_parser {
namespace {

using fff_test::Bytes;

// A 64-byte header split into three pieces.
const Bytes BLOCK = fff_test::build_fff_block({});
const Bytes PIECE_0(BLOCK.begin(), BLOCK.begin() + 20);
const Bytes PIECE_1(BLOCK.begin() + 20, BLOCK.begin() + 50);
const Bytes PIECE_2(BLOCK.begin() + 50, BLOCK.end());

FlirChunk chunk(std::uint8_t index, std::uint8_t last_index, const Bytes& payload) {
  return {index, last_index, ByteView(payload)};
}

TEST(ReassemblyTest, JoinsChunksInIndexOrder) {
  const std::vector<FlirChunk> chunks{chunk(1, 2, PIECE_1), chunk(0, 2, PIECE_0), chunk(2, 2, PIECE_2)};
  EXPECT_EQ(_reassemble_fff(chunks), BLOCK);
}

TEST(ReassemblyTest, RepeatedOrMissingIndexesKeepFileOrder) {
  const Bytes magic_start(BLOCK.begin(), BLOCK.begin() + 32);
  const Bytes rest(BLOCK.begin() + 32, BLOCK.end());
  EXPECT_EQ(_reassemble_fff(std::vector{chunk(0, 0, magic_start), chunk(0, 0, rest)}), BLOCK);
  EXPECT_EQ(_reassemble_fff(std::vector{chunk(0, 0, rest), chunk(0, 0, magic_start)}), std::nullopt);
  EXPECT_EQ(_reassemble_fff(std::vector{chunk(0, 9, PIECE_0), chunk(5, 9, PIECE_1), chunk(9, 9, PIECE_2)}),
            BLOCK);
}

TEST(ReassemblyTest, RejectsNoChunksShortBlocksAndMissingMagic) {
  EXPECT_EQ(_reassemble_fff({}), std::nullopt);
  const Bytes short_block(BLOCK.begin(), BLOCK.begin() + 63);
  EXPECT_EQ(_reassemble_fff(std::vector{chunk(0, 0, short_block)}), std::nullopt);
  Bytes wrong_magic = BLOCK;
  wrong_magic[0] = 'A';  // older "AFF" blocks are not read
  EXPECT_EQ(_reassemble_fff(std::vector{chunk(0, 0, wrong_magic)}), std::nullopt);
  EXPECT_EQ(_reassemble_fff(std::vector{chunk(1, 2, PIECE_1), chunk(2, 2, PIECE_2)}), std::nullopt);
}

}  // namespace
}  // namespace fff_parser
