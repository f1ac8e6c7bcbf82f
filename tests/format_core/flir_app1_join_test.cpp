// The one FLIR APP1 join rule, seen through both readers that use it: the
// engine opening a radiometric JPEG and the FFF metadata reader. For every
// arrangement of chunk indexes both must assemble the same block, or both
// refuse it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/engine_error.h"
#include "core/image_loader.h"
#include "engine/fff_fixture.h"
#include "fff_parser/flir_segments.h"
#include "format_core/flir_app1.h"

namespace quarn {
namespace {

struct Segment {
  int piece;  // which third of the block it carries
  uint8_t index;
  uint8_t last_index;
};

struct JoinCase {
  std::string name;
  std::vector<Segment> segments;  // in file order
  std::vector<int> joined;        // pieces in the order the rule joins them
};

const std::vector<JoinCase> kCases{
    {"in order", {{0, 0, 2}, {1, 1, 2}, {2, 2, 2}}, {0, 1, 2}},
    {"shuffled", {{1, 1, 2}, {0, 0, 2}, {2, 2, 2}}, {0, 1, 2}},
    {"reversed", {{2, 2, 2}, {1, 1, 2}, {0, 0, 2}}, {0, 1, 2}},
    // Inconsistent index bytes: file order, right or wrong.
    {"duplicate index in file order", {{0, 0, 2}, {1, 0, 2}, {2, 1, 2}}, {0, 1, 2}},
    {"duplicate index shuffled", {{1, 1, 2}, {0, 1, 2}, {2, 2, 2}}, {1, 0, 2}},
    {"gap in the indexes", {{0, 0, 3}, {1, 1, 3}, {2, 3, 3}}, {0, 1, 2}},
    {"zeros written for indexes", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}},
    {"zeros written, shuffled", {{2, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {2, 0, 1}},
    {"last indexes disagree", {{1, 1, 2}, {0, 0, 3}, {2, 2, 2}}, {1, 0, 2}},
    {"index beyond the last", {{1, 1, 2}, {0, 0, 2}, {2, 5, 2}}, {1, 0, 2}},
    {"missing chunk", {{0, 0, 2}, {2, 2, 2}}, {0, 2}},
    {"missing first chunk", {{2, 2, 2}, {1, 1, 2}}, {2, 1}},
};

class FlirApp1Join : public ::testing::Test {
 protected:
  FlirApp1Join() : block_(test::valid_fff()) {
    const size_t third = (block_.size() + 2) / 3;
    for (size_t at = 0; at < block_.size(); at += third)
      pieces_.emplace_back(block_.begin() + at, block_.begin() + std::min(block_.size(), at + third));
  }

  std::vector<uint8_t> jpeg_of(const std::vector<Segment>& segments) const {
    ByteWriter out(ByteOrder::big);
    out.u16(0xFFD8);
    for (const Segment& segment : segments) {
      const std::vector<uint8_t>& piece = pieces_[segment.piece];
      out.u16(0xFFE1);
      out.u16(static_cast<uint16_t>(piece.size() + 10));
      out.text("FLIR", 5);
      out.u8(1);
      out.u8(segment.index);
      out.u8(segment.last_index);
      out.append(piece);
    }
    out.u16(0xFFDA);
    out.u16(8);
    out.zeros(6);
    out.u16(0xFFD9);
    return out.take();
  }

  std::vector<uint8_t> joined(const std::vector<int>& order) const {
    std::vector<uint8_t> out;
    for (const int piece : order) out.insert(out.end(), pieces_[piece].begin(), pieces_[piece].end());
    return out;
  }

  std::vector<uint8_t> block_;
  std::vector<std::vector<uint8_t>> pieces_;
};

TEST_F(FlirApp1Join, EngineAndMetadataReaderAssembleTheSameBlock) {
  ASSERT_EQ(pieces_.size(), 3u);
  for (const JoinCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> jpeg = jpeg_of(c.segments);
    const std::vector<uint8_t> expected = joined(c.joined);

    // The rule itself, on the chunks of the file.
    const std::vector<FlirChunk> chunks = fff_parser::_extract_flir_app1_chunks(jpeg);
    EXPECT_EQ(join_flir_chunks(chunks), expected);

    // The metadata reader keeps a block that starts like one.
    const bool starts_like_a_block = expected.size() >= kFffHeaderSize && looks_like_fff(ByteView(expected));
    const auto reassembled = fff_parser::_reassemble_fff(chunks);
    if (starts_like_a_block) {
      EXPECT_EQ(reassembled, expected);
    } else {
      EXPECT_EQ(reassembled, std::nullopt);
    }

    // The engine opens the file exactly when the joined block is the real one.
    if (expected == block_) {
      const ImageData image = load_image(jpeg);
      EXPECT_EQ(image.raw_at(0, 0), test::fixture_counts()[0]);
    } else {
      try {
        load_image(jpeg);
        ADD_FAILURE() << "the engine opened a block joined in the wrong order";
      } catch (const EngineError& error) {
        EXPECT_EQ(error.code(), starts_like_a_block ? ErrorCode::corrupt : ErrorCode::not_thermal)
            << error.what();
      } catch (const FormatError& error) {
        EXPECT_TRUE(starts_like_a_block) << error.what();  // reported as ACS_ERR_CORRUPT
      }
    }
  }
}

}  // namespace
}  // namespace quarn
