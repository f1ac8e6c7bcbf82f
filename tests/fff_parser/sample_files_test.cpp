// The reader on real camera files from QUARN_SAMPLES_DIR. None of them holds
// text annotations or MeterLink readings, so records are also added to the
// real FFF blocks of two of them and the files rebuilt around them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fff_parser/fff_directory.h"
#include "fff_parser/fff_parser.h"
#include "fff_parser/fff_records.h"
#include "fff_parser/file_bytes.h"
#include "fff_parser/flir_segments.h"
#include "fff_test_files.h"

namespace fff_parser {
namespace {

using fff_test::Bytes;

// Runs the reader's stages on real camera files and skips when the samples are not installed.
// sample_path turns a name into a path, or into an empty path when the variable is unset or the
// file is absent, and the tests take an empty path as the sign to skip or pass over a sample. One
// group of tests checks the files as they are: chunks, joined block, byte order and directory. The
// last test adds a text and a MeterLink record to a real block, puts that block back into its file
// and parses the result.
std::filesystem::path sample_path(const std::string& name) {
  const char* folder = std::getenv("QUARN_SAMPLES_DIR");
  if (folder == nullptr || *folder == '\0') return {};
  const std::filesystem::path path = std::filesystem::path(folder) / name;
  return std::filesystem::is_regular_file(path) ? path : std::filesystem::path();
}

// The first name has a special role: the test below takes its absence to mean that the whole
// folder is missing. Keep a file there that any copy of the folder holds.
const std::vector<std::string> ALL_SAMPLES{
    "sc660_IR_2412.jpg",        "a320_file-20171218-161159.jpg",
    "a645sc_img_1.jpg",         "e40_FLIR8565.jpg",
    "t640_FLIR_T640.jpg",       "flirone_flir_example.jpg",
    "c5_FLIR0356.jpg",          "e54_FLIR0001.jpg",
    "e54_FLIR0002_jpegls.jpg",  "b60_FLIR_B60.jpg",
    "xt2_DJI_XT2.jpg",          "duopror_frame_000000.fff",
    "t420_frame_000000_le.fff", "sc660_SampleSEQ.seq",
    "t1030sc_SampleCSQ.csq",    "i7_exiftool_stripped.jpg",
    "e40_FLIR_E40_tiff.jpg",
};

TEST(SampleFilesTest, NoSampleHoldsTextAnnotationsOrMeterLinkReadings) {
  if (sample_path(ALL_SAMPLES[0]).empty()) GTEST_SKIP() << "samples folder missing: set QUARN_SAMPLES_DIR";
  for (const std::string& name : ALL_SAMPLES) {
    const std::filesystem::path path = sample_path(name);
    // A single missing sample is passed over, so a partial folder still checks the files it has.
    if (path.empty()) continue;
    const auto [annotations, readings] = parse_flir_image(path);
    EXPECT_TRUE(annotations.empty()) << name;
    EXPECT_TRUE(readings.empty()) << name;
  }
}

// What each stage should give for one file: the number of FLIR chunks found, the bytes after
// joining them, the byte order and the record types.
struct BlockFacts {
  std::string name;
  std::size_t chunk_count;
  std::size_t block_size;
  ByteOrder order;
  std::vector<std::uint16_t> leading_types;  // directory order, up to the first unused entry
};

// Stops at the first entry of type 0, even if used entries follow: types 32, 1, 0, 33 give 32, 1.
std::vector<std::uint16_t> leading_types(const std::vector<FffDirectoryEntry>& entries) {
  std::vector<std::uint16_t> types;
  for (const FffDirectoryEntry& entry : entries) {
    if (entry.type == 0) break;
    types.push_back(entry.type);
  }
  return types;
}

TEST(SampleFilesTest, FindsTheBlockAndDirectoryOfRealFiles) {
  // Counts as ExifTool reports them; the E54 JPEG-LS file skips chunk index 3.
  const std::vector<BlockFacts> facts{
      {"sc660_IR_2412.jpg", 10, 618308, ByteOrder::big, {32, 34, 33, 1}},
      {"a320_file-20171218-161159.jpg", 3, 157456, ByteOrder::big, {33, 34, 32, 1}},
      {"t640_FLIR_T640.jpg", 23, 1501828, ByteOrder::big, {32, 34, 33, 1, 42, 43, 14}},
      {"e54_FLIR0002_jpegls.jpg", 4, 220468, ByteOrder::big, {1, 32, 34, 33, 42, 14, 41, 43, 96}},
      {"xt2_DJI_XT2.jpg", 11, 657628, ByteOrder::little, {1, 32}},
  };
  for (const BlockFacts& expected : facts) {
    SCOPED_TRACE(expected.name);
    const std::filesystem::path path = sample_path(expected.name);
    // GTEST_SKIP returns from the test body, so the first missing sample also ends the loop for
    // those after it.
    if (path.empty()) GTEST_SKIP() << "samples folder missing or lacks " << expected.name;
    // Chunk payloads point into these bytes, so the vector must stay alive and unchanged until the
    // block is joined.
    const Bytes file = read_file_bytes(path);
    const auto chunks = _extract_flir_app1_chunks(file);
    EXPECT_EQ(chunks.size(), expected.chunk_count);
    const auto block = _reassemble_fff(chunks);
    // Has to be an ASSERT, because the lines below dereference the block.
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->size(), expected.block_size);
    EXPECT_EQ(_detect_fff_byte_order(ByteView(*block)), expected.order);
    EXPECT_EQ(leading_types(_parse_fff_directory(*block)), expected.leading_types);
  }
}

TEST(SampleFilesTest, EmptyMeterLinkRecordOfARealBlockYieldsNoReadings) {
  // The CSQ's first frame is a little-endian FFF block whose MeterLink record is 0 bytes long.
  const std::filesystem::path path = sample_path("t1030sc_SampleCSQ.csq");
  if (path.empty()) GTEST_SKIP() << "samples folder missing or lacks t1030sc_SampleCSQ.csq";
  const Bytes file = read_file_bytes(path);
  // The file starts with the FFF block itself, so it goes straight to the directory parser without
  // extracting or joining chunks.
  const auto entries = _parse_fff_directory(file);
  EXPECT_EQ(_detect_fff_byte_order(ByteView(file)), ByteOrder::little);
  EXPECT_EQ(leading_types(entries), (std::vector<std::uint16_t>{32, 1, 33, 34, 44, 43}));
  // Guards the index 4 below. That entry has type 44, which is 0x2C, the MeterLink type.
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[4].length, 0u);
  const auto [annotations, readings] = _parse_fff_records(file);
  EXPECT_TRUE(annotations.empty());
  EXPECT_TRUE(readings.empty());
}

// A copy of block with its directory moved to the end and two records added.
Bytes block_with_added_records(const Bytes& block, const Bytes& text_record, const Bytes& meterlink_record) {
  const ByteOrder order = _detect_fff_byte_order(ByteView(block));
  const auto entries = _parse_fff_directory(block);
  // The block only grows at its end, so the offsets in the existing entries stay valid. With 1000
  // bytes and 4 entries, the new directory starts at 1000, takes 6 * 32 = 192 bytes, and the text
  // record starts at 1192.
  Bytes grown = block;
  const std::size_t directory_offset = grown.size();
  const std::size_t count = entries.size() + 2;
  grown.resize(directory_offset + 32 * count);
  const std::size_t text_offset = grown.size();
  grown.insert(grown.end(), text_record.begin(), text_record.end());
  const std::size_t meterlink_offset = grown.size();
  grown.insert(grown.end(), meterlink_record.begin(), meterlink_record.end());

  // Fills in only the type at byte 0, the offset at 12 and the length at 16; the rest of the entry
  // stays zero from the resize. Positions are indexes into grown, which remain good when the
  // vector reallocates.
  auto put_entry = [&](std::size_t i, std::uint16_t type, std::size_t offset, std::size_t length) {
    const std::size_t at = directory_offset + 32 * i;
    fff_test::put_unsigned(grown, at, type, 2, order);
    fff_test::put_unsigned(grown, at + 12, offset, 4, order);
    fff_test::put_unsigned(grown, at + 16, length, 4, order);
  };
  for (std::size_t i = 0; i < entries.size(); ++i)
    put_entry(i, entries[i].type, entries[i].offset, entries[i].length);
  // The added entries go last, so the existing ones keep their places in the directory.
  put_entry(entries.size(), 0x23, text_offset, text_record.size());
  put_entry(entries.size() + 1, 0x2C, meterlink_offset, meterlink_record.size());
  // Header bytes 24 and 28 hold the directory offset and entry count, written in the block's own
  // byte order. The old directory bytes stay where they were, but the header no longer points at
  // them.
  fff_test::put_unsigned(grown, 24, directory_offset, 4, order);
  fff_test::put_unsigned(grown, 28, count, 4, order);
  return grown;
}

// The file with its FLIR segments (contiguous in the samples) replaced by the given block's.
Bytes file_with_block(const Bytes& file, const std::vector<FlirChunk>& chunks, const Bytes& block) {
  constexpr std::size_t segment_overhead = 12;  // marker, length, "FLIR\0" and three bytes
  // Payloads are views into file, so subtracting its start gives an index; a payload at index 32
  // means a marker at 20. The chunks must come from this same vector and must not be empty.
  const std::size_t first =
      static_cast<std::size_t>(chunks.front().payload.bytes().data() - file.data()) - segment_overhead;
  const std::size_t last = static_cast<std::size_t>(chunks.back().payload.bytes().data() +
                                                    chunks.back().payload.size() - file.data());
  // Needs a name of its own, because the chunks taken from it below are views into it.
  const Bytes replacement_jpeg = fff_test::flir_jpeg(block);
  const auto replacement = _extract_flir_app1_chunks(replacement_jpeg);
  Bytes rebuilt(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(first));
  // Only the segments are taken from the helper JPEG. Each piece is wrapped again under its own
  // index, and the real file's bytes before and after stay as they are.
  for (const FlirChunk& chunk : replacement) {
    const Bytes segment = fff_test::flir_segment(
        chunk.index, Bytes(chunk.payload.bytes().begin(), chunk.payload.bytes().end()));
    rebuilt.insert(rebuilt.end(), segment.begin(), segment.end());
  }
  rebuilt.insert(rebuilt.end(), file.begin() + static_cast<std::ptrdiff_t>(last), file.end());
  return rebuilt;
}

TEST(SampleFilesTest, DecodesRecordsAddedToRealBlocksOfEitherByteOrder) {
  // The escape for 00B0 must come out as a degree sign in UTF-8, and a label without a value must
  // give an empty value.
  const Bytes text_record = fff_test::text_info_record(
      "\n.0.label unicode \"Object\"\n.0.value unicode \"Pump \\00B0 3\"\n.1.label unicode \"Note\"\n");
  // Expected results are 285.65 - 273.15 = 12.5 and 0.0091 * 1000 = 9.1, compared with a small
  // tolerance for rounding.
  const Bytes meterlink_record =
      fff_test::meterlink_record(404, {{13, 7, "MO297", 285.65}, {36, 0, "MO297", 0.0091}});
  const std::vector<TextAnnotation> annotations{{"Object", "Pump \xC2\xB0 3"}, {"Note", ""}};
  // The first sample holds a big-endian block and the second a little-endian one, while the added
  // record contents are the same for both.
  for (const std::string name : {"sc660_IR_2412.jpg", "xt2_DJI_XT2.jpg"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = sample_path(name);
    if (path.empty()) GTEST_SKIP() << "samples folder missing or lacks " << name;
    const Bytes file = read_file_bytes(path);
    const auto chunks = _extract_flir_app1_chunks(file);
    const auto block = _reassemble_fff(chunks);
    ASSERT_TRUE(block.has_value());

    const Bytes rebuilt =
        file_with_block(file, chunks, block_with_added_records(*block, text_record, meterlink_record));
    const auto [found_annotations, readings] = parse_flir_bytes(rebuilt);
    EXPECT_EQ(found_annotations, annotations);
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].description, "Dew Point");
    EXPECT_NEAR(readings[0].value, 12.5, 1e-9);
    EXPECT_EQ(readings[1].unit, "g/kg");
    EXPECT_NEAR(readings[1].value, 9.1, 1e-9);
  }
}

}  // namespace
}  // namespace fff_parser
