/*
 * Builds FLIR containers in memory, reads them back and compares the bytes, one layer at a time.
 * An FFF block is written from records and parsed again, raw block bytes are split into APP1
 * segments and joined, and finally a whole JPEG is put together from a preview, an Exif segment
 * and a block. The last two tests recover the block by the same route: scan the segments, pick out
 * the FLIR chunks, join them.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "base/engine_error.h"
#include "container/fff_reader.h"
#include "container/fff_writer.h"
#include "container/flir_app1_writer.h"
#include "container/radiometric_jpeg_writer.h"
#include "format_core/flir_app1.h"
#include "format_core/jpeg_segments.h"
#include "save/jpeg_encoder.h"

using namespace quarn;

namespace {

// Length and content both derive from the record type, so records that are mixed up or cut short
// don't compare equal.
FffBlock sample_block(bool big_endian) {
  FffBlock block;
  block.big_endian_header = big_endian;
  block.directory_slots = 14;
  block.creator = "Quarn";
  for (uint16_t type : {fff_type::camera_info, fff_type::raw_data, uint16_t{0x27}}) {
    FffRecord record;
    record.type = type;
    record.subtype = 1;
    record.version = 0x64 + type;
    record.index_id = 1;
    record.bytes.resize(17 + type);
    std::iota(record.bytes.begin(), record.bytes.end(), static_cast<uint8_t>(type));
    block.records.push_back(record);
  }
  return block;
}

std::vector<uint8_t> joined_flir_block(const std::vector<uint8_t>& file) {
  return join_flir_chunks(flir_chunks_of(scan_jpeg_segments(ByteView(file, ByteOrder::big))));
}

}  // namespace

TEST(FffWriter, BlockReadsBackWithEveryRecordByteForByte) {
  for (bool big_endian : {true, false}) {
    FffBlock block = sample_block(big_endian);
    auto bytes = write_fff_block(block);
    // The directory takes its full 14 slots of 32 bytes although three are used: 64 + 448 + 49 +
    // 18 + 56 = 635.
    EXPECT_EQ(bytes.size(), 64u + 14 * 32 + (17 + 0x20) + (17 + 1) + (17 + 0x27));
    FffBlock read = read_fff_block(ByteView(bytes));
    EXPECT_EQ(read.big_endian_header, big_endian);
    ASSERT_EQ(read.records.size(), block.records.size());
    for (size_t i = 0; i < block.records.size(); ++i) {
      EXPECT_EQ(read.records[i].type, block.records[i].type);
      EXPECT_EQ(read.records[i].version, block.records[i].version);
      EXPECT_EQ(read.records[i].bytes, block.records[i].bytes);
      EXPECT_NE(read.records[i].checksum, 0u) << "record CRC-32 is written";
    }
  }
}

TEST(FlirApp1Writer, SegmentCountAndIndexBytesAtThePayloadBoundary) {
  struct Case {
    size_t fff_size;
    size_t segments;
  };
  // The sizes sit on both sides of the boundary: a full payload must not open an empty second
  // segment, and one more byte must.
  for (Case c : {Case{1, 1}, Case{kFlirApp1Payload, 1}, Case{kFlirApp1Payload + 1, 2},
                 Case{3 * kFlirApp1Payload, 3}}) {
    std::vector<uint8_t> fff(c.fff_size);
    std::iota(fff.begin(), fff.end(), 0);
    auto segments = split_into_flir_app1(fff);
    ASSERT_EQ(segments.size(), c.segments) << c.fff_size;
    for (size_t i = 0; i < segments.size(); ++i) {
      const auto& s = segments[i];
      EXPECT_EQ(s[0], 0xFF);
      EXPECT_EQ(s[1], 0xE1);
      EXPECT_EQ(size_t(s[2] << 8 | s[3]), s.size() - 2) << "length counts itself, not the marker";
      EXPECT_EQ(s[9], 1);
      EXPECT_EQ(s[10], i);
      EXPECT_EQ(s[11], c.segments - 1) << "last index, not the count";
    }
    // Joined back in index order they give the block again.
    std::vector<uint8_t> file = {0xFF, 0xD8};
    for (const auto& s : segments) file.insert(file.end(), s.begin(), s.end());
    // A minimal scan header, whose length of 2 covers only itself, and the end marker close the
    // file for the segment scanner.
    file.insert(file.end(), {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
    EXPECT_EQ(joined_flir_block(file), fff);
  }
  // The last index is one byte, so 256 segments (0 to 255) are the most it can number, and 257
  // must be refused.
  EXPECT_THROW(split_into_flir_app1(std::vector<uint8_t>(257 * kFlirApp1Payload)), EngineError);
}

TEST(RadiometricJpegWriter, KeepsExifThenFlirSegmentsBeforeThePicture) {
  std::vector<uint8_t> rgba(8 * 6 * 4, 200);
  auto preview = encode_jpeg(rgba, 8, 6, 8 * 4);
  // The length 0x000A counts its own two bytes and the eight that follow, but not the marker.
  std::vector<uint8_t> exif = {0xFF, 0xE1, 0x00, 0x0A, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I'};
  // 100000 bytes exceed what one JPEG segment can hold, so the block has to be spread over
  // several.
  std::vector<uint8_t> fff(100000, 7);
  auto file = assemble_radiometric_jpeg(preview, {exif}, fff);

  auto segments = scan_jpeg_segments(ByteView(file, ByteOrder::big));
  ASSERT_GE(segments.size(), 5u);
  EXPECT_EQ(segments[0].marker, 0xE0);
  EXPECT_EQ(segments[1].marker, 0xE1);
  EXPECT_EQ(exif_segments_of(file), std::vector<std::vector<uint8_t>>{exif});
  EXPECT_EQ(joined_flir_block(file), fff);
  EXPECT_EQ(file.back(), 0xD9);
}
