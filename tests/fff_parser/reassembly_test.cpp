// Joining FLIR chunks into the FFF block.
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

TEST(ReassemblyTest, JoinsChunksInIndexOrder) {
  const std::vector<FlirChunk> chunks{{1, PIECE_1}, {0, PIECE_0}, {2, PIECE_2}};
  EXPECT_EQ(_reassemble_fff(chunks), BLOCK);
}

TEST(ReassemblyTest, EqualIndexesKeepFileOrder) {
  const Bytes magic_start(BLOCK.begin(), BLOCK.begin() + 32);
  const Bytes rest(BLOCK.begin() + 32, BLOCK.end());
  const std::vector<FlirChunk> chunks{{0, magic_start}, {0, rest}};
  EXPECT_EQ(_reassemble_fff(chunks), BLOCK);
  const std::vector<FlirChunk> swapped{{0, rest}, {0, magic_start}};
  EXPECT_EQ(_reassemble_fff(swapped), std::nullopt);  // the magic is no longer first
}

TEST(ReassemblyTest, GapsAreNotDetected) {
  const std::vector<FlirChunk> chunks{{0, PIECE_0}, {5, PIECE_1}, {9, PIECE_2}};
  EXPECT_EQ(_reassemble_fff(chunks), BLOCK);
}

TEST(ReassemblyTest, RejectsNoChunksShortBlocksAndMissingMagic) {
  EXPECT_EQ(_reassemble_fff({}), std::nullopt);
  const Bytes short_block(BLOCK.begin(), BLOCK.begin() + 63);
  const std::vector<FlirChunk> too_short{{0, short_block}};
  EXPECT_EQ(_reassemble_fff(too_short), std::nullopt);
  Bytes wrong_magic = BLOCK;
  wrong_magic[0] = 'A';  // older "AFF" blocks are not read
  const std::vector<FlirChunk> not_fff{{0, wrong_magic}};
  EXPECT_EQ(_reassemble_fff(not_fff), std::nullopt);
  const std::vector<FlirChunk> missing_first{{1, PIECE_1}, {2, PIECE_2}};
  EXPECT_EQ(_reassemble_fff(missing_first), std::nullopt);
}

}  // namespace
}  // namespace fff_parser
