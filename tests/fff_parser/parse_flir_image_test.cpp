// The reader from a whole file's bytes to the two lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fff_parser/fff_parser.h"
#include "fff_test_files.h"

namespace fff_parser {

namespace {

using fff_test::Bytes;
using fff_test::FffBlockSpec;

// Runs the reader from start to finish on synthetic files and compares both result lists. Shared
// records go into a typical block, file_cases bends that block or the JPEG around it in one way
// per case, and a single loop parses the lot. An input that cannot be read as a FLIR file is
// expected to give two empty lists, while a path that cannot be read must raise a filesystem
// error. Further tests cover reading from disk and the text forms of the results.
const std::string CELSIUS =
    "\xC2\xB0"
    "C";
const Bytes TEXT_RECORD = fff_test::text_info_record(R"(.0.label unicode "Room" .0.value unicode "Kitchen")");
const Bytes SECOND_TEXT_RECORD =
    fff_test::text_info_record(R"(.0.label unicode "Wall" .0.value unicode "North")");
// The record has room for four readings but only two are given; the unused places must not show up
// in the result.
const Bytes METERLINK_RECORD =
    fff_test::meterlink_record(404, {{13, 8, "MR77", 293.15}, {27, 0, "MR77", 45.0}});

const std::vector<TextAnnotation> ROOM{{"Room", "Kitchen"}};
const std::vector<TextAnnotation> ROOM_AND_WALL{{"Room", "Kitchen"}, {"Wall", "North"}};
// Must stay below CELSIUS, since constants in one file are initialized from top to bottom and this
// one copies it. The temperature is written as a subtraction so that it goes through the same
// floating-point step as the decoded value.
const std::vector<MeterLinkReading> READINGS{{"Air Temperature", 293.15 - 273.15, CELSIUS, "MR77"},
                                             {"Humidity", 45.0, "%", "MR77"}};

FffBlockSpec typical_block(ByteOrder order) {
  FffBlockSpec spec;
  spec.order = order;
  // Records of types 0x20 and 0x01 stand before and between the two that are decoded, so the
  // reader has to follow the directory offsets. The record bytes are the same for both byte
  // orders; the order is passed only to the block builder.
  spec.records = {fff_test::record_of(0x20, Bytes(200, 0x02)), fff_test::record_of(0x23, TEXT_RECORD),
                  fff_test::record_of(0x01, Bytes(300, 0x07)), fff_test::record_of(0x2C, METERLINK_RECORD)};
  return spec;
}

struct FileCase {
  std::string name;
  Bytes file;
  std::vector<TextAnnotation> annotations;
  std::vector<MeterLinkReading> readings;
};

// The last index is the piece count, rounded up, minus one: 250 bytes in pieces of 100 give (250 +
// 99) / 100 - 1 = 2. Indexes are one byte wide, so the block must fit in 256 pieces.
Bytes shuffled_segments_jpeg(const Bytes& block, std::size_t piece_size, bool drop_second) {
  // Each segment names its index and the last index, as the cameras write them.
  const auto last_index = static_cast<std::uint8_t>((block.size() + piece_size - 1) / piece_size - 1);
  std::vector<Bytes> segments;
  for (std::size_t start = 0, i = 0; start < block.size(); start += piece_size, ++i) {
    // The loop still advances i and start, so later pieces keep their own index and a gap stays at
    // 1.
    if (drop_second && i == 1) continue;
    const std::size_t end = std::min(block.size(), start + piece_size);
    const Bytes piece(block.begin() + static_cast<std::ptrdiff_t>(start),
                      block.begin() + static_cast<std::ptrdiff_t>(end));
    segments.push_back(fff_test::jpeg_segment(
        0xE1, fff_test::flir_app1_content(static_cast<std::uint8_t>(i), piece, last_index)));
  }
  // The fixed seed gives the same order on each run, so a failure can be repeated.
  std::shuffle(segments.begin(), segments.end(), std::mt19937(7));
  return fff_test::jpeg_with_segments(segments);
}

std::vector<FileCase> file_cases() {
  const Bytes big_block = fff_test::build_fff_block(typical_block(ByteOrder::big));
  const Bytes little_block = fff_test::build_fff_block(typical_block(ByteOrder::little));

  FffBlockSpec two_texts = typical_block(ByteOrder::big);
  two_texts.records.push_back(fff_test::record_of(0x23, SECOND_TEXT_RECORD));

  FffBlockSpec one_byte_too_long = typical_block(ByteOrder::big);
  one_byte_too_long.records.push_back(fff_test::record_of(0x23, SECOND_TEXT_RECORD));
  // A trial build gives the block's size. The last text ends the block, so its offset is the size
  // minus its length: in a 1000-byte block an 80-byte text starts at 920, and a length of 81 ends
  // at 1001.
  const Bytes probe = fff_test::build_fff_block(one_byte_too_long);
  // Aim the last entry at the block's tail, one byte longer than what is left.
  one_byte_too_long.records.back().offset =
      static_cast<std::uint32_t>(probe.size() - SECOND_TEXT_RECORD.size());
  one_byte_too_long.records.back().length = static_cast<std::uint32_t>(SECOND_TEXT_RECORD.size() + 1);

  FffBlockSpec wrapping_entry = typical_block(ByteOrder::little);
  // In 32 bits the sum of offset and length wraps to 0xFFFFFFFE. The entry goes first, so the
  // reader must skip it and still read the good entries behind it.
  wrapping_entry.records.insert(wrapping_entry.records.begin(),
                                fff_test::aimed_entry(0x2C, 0xFFFFFFFF, 0xFFFFFFFF));

  FffBlockSpec text_in_other_type;
  // Both records have valid content under types that are not decoded, so the type alone must
  // decide what is read.
  text_in_other_type.records = {fff_test::record_of(0x2E, TEXT_RECORD),
                                fff_test::record_of(0x00, METERLINK_RECORD)};

  Bytes truncated = fff_test::flir_jpeg(big_block, 64);
  // Each segment takes 12 + 64 = 76 bytes, so 300 bytes carry less than 256 bytes of the block.
  // The header and four 32-byte entries fill 192 and the first record 200 more, which puts the
  // text record past the cut.
  truncated.resize(300);

  FffBlockSpec short_directory = typical_block(ByteOrder::big);
  // With a count of 2 the directory ends after the 0x20 and 0x23 entries, so the MeterLink entry
  // in fourth place is not seen.
  short_directory.claimed_entry_count = 2;

  return {
      {"big-endian block", fff_test::flir_jpeg(big_block), ROOM, READINGS},
      {"little-endian block", fff_test::flir_jpeg(little_block), ROOM, READINGS},
      {"block in many small segments", fff_test::flir_jpeg(big_block, 37), ROOM, READINGS},
      {"segments out of order", shuffled_segments_jpeg(big_block, 100, false), ROOM, READINGS},
      {"segment missing after the header", shuffled_segments_jpeg(big_block, 100, true), {}, {}},
      {"records of one type add up in directory order",
       fff_test::flir_jpeg(fff_test::build_fff_block(two_texts)), ROOM_AND_WALL, READINGS},
      {"record one byte past the block is skipped",
       fff_test::flir_jpeg(fff_test::build_fff_block(one_byte_too_long)), ROOM, READINGS},
      {"offset and length whose sum wraps in 32 bits",
       fff_test::flir_jpeg(fff_test::build_fff_block(wrapping_entry)), ROOM, READINGS},
      {"other record types are ignored",
       fff_test::flir_jpeg(fff_test::build_fff_block(text_in_other_type)),
       {},
       {}},
      {"directory shorter than the records",
       fff_test::flir_jpeg(fff_test::build_fff_block(short_directory)),
       ROOM,
       {}},
      {"bytes before the start of image",
       fff_test::concat({Bytes(100, 0x42), fff_test::flir_jpeg(big_block)}), ROOM, READINGS},
      // An .fff file is the block itself: its records are read from it.
      {"FFF block on its own", big_block, ROOM, READINGS},
      {"no start-of-image marker", Bytes(500, 0x00), {}, {}},
      {"JPEG without FLIR segments", fff_test::jpeg_with_segments({}), {}, {}},
      {"truncated in the middle of the segments", truncated, {}, {}},
      {"empty file", Bytes{}, {}, {}},
  };
}

TEST(ParseFlirImageTest, DecodesEachSyntheticFile) {
  for (const FileCase& c : file_cases()) {
    // The case name is added to any failure message, and the checks do not stop the loop, so one
    // run reports all failing cases.
    SCOPED_TRACE(c.name);
    const auto [annotations, readings] = parse_flir_bytes(c.file);
    EXPECT_EQ(annotations, c.annotations);
    EXPECT_EQ(readings, c.readings);
  }
}

TEST(ParseFlirImageTest, ReadsTheFileFromDisk) {
  const Bytes jpeg = fff_test::flir_jpeg(fff_test::build_fff_block(typical_block(ByteOrder::big)));
  const auto [annotations, readings] = parse_flir_image(fff_test::write_temp_file("typical.jpg", jpeg));
  EXPECT_EQ(annotations, ROOM);
  EXPECT_EQ(readings, READINGS);
}

TEST(ParseFlirImageTest, UnreadableFileRaisesTheFileSystemError) {
  // The probe file is written only to get a folder that exists, so the error below comes from the
  // missing file and not from a missing folder.
  const auto folder = std::filesystem::path(fff_test::write_temp_file("probe.bin", {})).parent_path();
  // The error is caught by hand because its code and path are checked too; FAIL covers the case
  // where nothing is thrown.
  try {
    parse_flir_image(folder / "does-not-exist.jpg");
    FAIL() << "expected an error";
  } catch (const std::filesystem::filesystem_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(error.path1(), folder / "does-not-exist.jpg");
  }
  // A folder exists but is not a readable file. Only the exception type is checked here.
  EXPECT_THROW(parse_flir_image(folder), std::filesystem::filesystem_error);
}

TEST(ParseFlirImageTest, RecordsHaveReadableTextForms) {
  // Quotes inside a text are escaped with a backslash, and a whole number keeps its decimal part,
  // as in 45.0.
  EXPECT_EQ((TextAnnotation{"Room", "it's"}).to_string(), R"(TextAnnotation(label='Room', value='it\'s'))");
  EXPECT_EQ(READINGS[1].to_string(),
            "MeterLinkReading(description='Humidity', value=45.0, unit='%', device='MR77')");
  EXPECT_EQ(MeterLinkReading{}.to_string(),
            "MeterLinkReading(description='', value=0.0, unit='', device='')");
}

}  // namespace
}  // namespace fff_parser
