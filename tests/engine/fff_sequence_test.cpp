// Frames of .seq/.csq files: the length of the FFF block a frame starts with,
// from the header's total-length field or from the extent of its records.
#include <gtest/gtest.h>

#include "base/engine_error.h"
#include "container/fff_reader.h"
#include "engine_sample_support.h"
#include "fff_fixture.h"

namespace quarn::test {
namespace {

TEST(FffSequence, FrameLengthComesFromTheRecordsWhenTheHeaderHasNone) {
  const auto first = valid_fff(ByteOrder::little, ByteOrder::little);
  auto file = first;
  const auto second = valid_fff(ByteOrder::little, ByteOrder::little, RawEncoding::jpegls);
  file.insert(file.end(), second.begin(), second.end());
  EXPECT_EQ(fff_block_length(ByteView(file)), first.size());
  EXPECT_EQ(fff_block_length(ByteView(file).sub_view_from(first.size())), second.size());
}

TEST(FffSequence, FrameLengthFromTheHeaderWhenItIsPlausible) {
  auto frame = valid_fff(ByteOrder::big, ByteOrder::little);
  ByteWriter patch(ByteOrder::big);
  patch.u32(static_cast<uint32_t>(frame.size() + 16));  // padding after the records
  std::copy(patch.bytes().begin(), patch.bytes().end(), frame.begin() + 0x34);
  EXPECT_EQ(fff_block_length(ByteView(frame)), frame.size() + 16);
  patch.put_u32_at(0, 10);  // shorter than the directory: not plausible
  std::copy(patch.bytes().begin(), patch.bytes().end(), frame.begin() + 0x34);
  EXPECT_EQ(fff_block_length(ByteView(frame)), frame.size());
}

TEST(FffSequence, RealSequencesChainFromFrameToFrame) {
  QUARN_REQUIRE_SAMPLES();
  for (const auto& [file, frames] :
       {std::pair{"sc660_SampleSEQ.seq", 2}, std::pair{"t1030sc_SampleCSQ.csq", 8}}) {
    SCOPED_TRACE(file);
    const auto bytes = read_bytes(samples_dir() / file);
    const ByteView all(bytes);
    uint64_t start = 0;
    int found = 0;
    while (start < all.size() && looks_like_fff(all.sub_view_from(start))) {
      ++found;
      start += fff_block_length(all.sub_view_from(start));
    }
    EXPECT_EQ(found, frames);
  }
}

}  // namespace
}  // namespace quarn::test
