// Opening synthetic FFF blocks and radiometric JPEGs built in the test: every
// byte-order combination and raw encoding, and damaged files of every kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "engine_sample_support.h"
#include "fff_fixture.h"

namespace quarn::test {
namespace {

// The byte order of the file header and that of the contents of the records are set separately,
// since a file may mix them. With as_jpeg set, the block is wrapped in JPEG segments instead of
// being opened as it is.
struct ValidCase {
  const char* name;
  ByteOrder header;
  ByteOrder records;
  RawEncoding encoding;
  bool as_jpeg;
};

// All rows carry the same 4 x 3 counts, so a single set of expected values serves the whole table.
const ValidCase kValidCases[] = {
    {"BE header, LE records (camera JPEG)", ByteOrder::big, ByteOrder::little, RawEncoding::uncompressed,
     true},
    {"LE header and records (ResearchIR FFF)", ByteOrder::little, ByteOrder::little,
     RawEncoding::uncompressed, false},
    {"BE header and records", ByteOrder::big, ByteOrder::big, RawEncoding::uncompressed, false},
    {"LE header, BE records", ByteOrder::little, ByteOrder::big, RawEncoding::uncompressed, true},
    {"PNG with little-endian samples", ByteOrder::big, ByteOrder::little,
     RawEncoding::png_little_endian_samples, true},
    {"PNG with big-endian samples", ByteOrder::big, ByteOrder::little, RawEncoding::png_big_endian_samples,
     true},
    {"JPEG-LS with padding after EOI", ByteOrder::little, ByteOrder::little, RawEncoding::jpegls, false},
    {"JPEG-LS with a comment before its frame", ByteOrder::big, ByteOrder::little,
     RawEncoding::jpegls_with_comment, true},
};

TEST(SyntheticOpen, EveryByteOrderAndEncodingGivesTheSameCountsAndTemperatures) {
  for (const ValidCase& c : kValidCases) {
    SCOPED_TRACE(c.name);
    const auto fff = valid_fff(c.header, c.records, c.encoding);
    // The second argument limits the piece of the block that each JPEG segment carries to 1000
    // bytes.
    ImagePtr image = open_bytes(c.as_jpeg ? radiometric_jpeg(fff, 1000) : fff);
    ASSERT_TRUE(image) << ACS_getLastErrorMessage();
    ASSERT_EQ(ACS_ThermalImage_getWidth(image.get()), 4);
    ASSERT_EQ(ACS_ThermalImage_getHeight(image.get()), 3);
    std::vector<uint16_t> counts(12);
    // The buffer size is passed in bytes: 12 counts of 2 bytes are 24.
    ACS_ThermalImage_getRawValues(image.get(), counts.data(), counts.size() * 2, nullptr);
    EXPECT_EQ(counts, fixture_counts());
    // Matching counts prove only the decoding of the pixels. The temperatures also depend on the
    // camera parameters, so they would expose a record read in the wrong byte order.
    EXPECT_NEAR(ACS_ThermalImage_getValueAt(image.get(), 0, 0).value, 22.93153, 1e-4);
    EXPECT_NEAR(ACS_ThermalImage_getValueAt(image.get(), 1, 0).value, 26.62502, 1e-4);
    EXPECT_NEAR(ACS_ThermalImage_getValueAt(image.get(), 2, 0).value, 30.18363, 1e-4);
  }
}

TEST(SyntheticOpen, FlirChunksAreJoinedByIndexOrInFileOrderWhenIndexesAreInconsistent) {
  const auto fff = valid_fff();
  // Adding 1 after the division makes three pieces enough to hold the block: 1000 bytes would give
  // pieces of 334, 334 and 332.
  const size_t chunk = fff.size() / 3 + 1;  // three chunks
  // The list gives the order in which the pieces are stored, so joining them in file order would
  // scramble the block. Only sorting by index restores it.
  ImagePtr shuffled = open_bytes(radiometric_jpeg(fff, chunk, {2, 0, 1}));
  ASSERT_TRUE(shuffled) << ACS_getLastErrorMessage();
  EXPECT_NEAR(ACS_ThermalImage_getValueAt(shuffled.get(), 1, 0).value, 26.62502, 1e-4);

  // Duplicate indexes: the chunks are taken as they come, which here is right.
  auto duplicated = radiometric_jpeg(fff, chunk);
  // The 12 bytes ahead of each payload are marker 2, length 2, magic 5, version 1, index 1 and
  // last index 1. The index therefore sits 10 bytes into its segment.
  const size_t second_index_byte = 2 + (12 + chunk) + 10;  // SOI, first segment, marker/length/magic/version
  // Confirms the offset arithmetic before the byte is patched; if the layout of the segments
  // changes, the test stops here instead of damaging some other byte.
  ASSERT_EQ(duplicated[second_index_byte], 1);
  // The three indexes now read 0, 0, 2, which no longer gives a usable order.
  duplicated[second_index_byte] = 0;
  ImagePtr image = open_bytes(duplicated);
  ASSERT_TRUE(image) << ACS_getLastErrorMessage();
  EXPECT_NEAR(ACS_ThermalImage_getValueAt(image.get(), 2, 0).value, 30.18363, 1e-4);
}

// The message is matched only by a fragment, so its wording may change around that fragment, but
// the code must match exactly.
struct BrokenCase {
  const char* name;
  std::vector<uint8_t> bytes;
  int32_t code;
  const char* message_part;
};

std::vector<uint8_t> bytes_of(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The camera-info record is type 0x20 and the raw data record type 0x01. Callers damage one of the
// two and leave the other intact, so the expected error can come only from the damaged one.
std::vector<uint8_t> with_camera(const CameraFixture& camera, std::vector<uint8_t> raw) {
  return fff_block(ByteOrder::big, {{0x20, 1, camera_info_record(camera)}, {0x01, 2, std::move(raw)}});
}

// A JPEG with a JFIF header and a scan header but no FLIR segment. Each length field counts its
// own two bytes: 2 + 5 + 9 = 16 and 2 + 6 = 8.
std::vector<uint8_t> plain_jpeg() {
  ByteWriter out(ByteOrder::big);
  out.u16(0xFFD8);
  out.u16(0xFFE0);
  out.u16(16);
  out.text("JFIF", 5);
  out.zeros(9);
  out.u16(0xFFDA);
  out.u16(8);
  out.zeros(6);
  out.u16(0xFFD9);
  return out.take();
}

std::vector<BrokenCase> broken_cases() {
  const CameraFixture camera;
  const auto counts = fixture_counts();
  const auto raw = raw_record(RawEncoding::uncompressed, ByteOrder::little, 4, 3, counts);
  auto short_raw = raw;
  // Takes away the last of the twelve 16-bit counts, so the data no longer fills 4 x 3 pixels.
  short_raw.resize(short_raw.size() - 2);
  auto zero_width = raw;
  // Clearing both bytes of the width makes it 0 in either byte order.
  zero_width[2] = zero_width[3] = 0;
  auto lossy_jpeg_raw = raw;
  // Keeps the first 0x20 bytes and continues with a JPEG start marker and a quantisation table
  // marker, 0xFFDB, where the counts used to be.
  lossy_jpeg_raw.resize(0x20);
  for (uint8_t b : {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x02}) lossy_jpeg_raw.push_back(b);
  ByteWriter rgb_png(ByteOrder::little);
  // The geometry says 4 x 3 while the PNG inside is 8 x 8 RGB. The expected message quotes what
  // the PNG really holds.
  geometry_header(rgb_png, 2, 4, 3);
  rgb_png.append(png_rgb8(8, 8));
  ByteWriter wrong_size_png(ByteOrder::little);
  geometry_header(wrong_size_png, 2, 4, 3);
  wrong_size_png.append(png_gray16(3, 3, std::vector<uint16_t>(9, 18000)));
  ByteWriter damaged_png(ByteOrder::little);
  geometry_header(damaged_png, 2, 4, 3);
  auto png = png_gray16(4, 3, counts);
  // The first half still begins with the PNG signature, so the data is recognised as PNG and fails
  // only while being decoded.
  png.resize(png.size() / 2);
  damaged_png.append(png);
  CameraFixture short_camera;
  short_camera.size = 0x200;

  auto truncated_header = valid_fff();
  // The entry count occupies bytes 28 to 31, so a cut at 30 goes through the middle of it.
  truncated_header.resize(30);
  auto bad_version = valid_fff();
  // Four equal bytes read as 0x7F7F7F7F in both byte orders, so neither order yields a plausible
  // version.
  bad_version[0x14] = bad_version[0x15] = bad_version[0x16] = bad_version[0x17] = 0x7F;
  auto directory_past_end = valid_fff();
  directory_past_end[0x1F] = 0xFF;  // entry count low byte (BE)
  auto huge_directory = valid_fff();
  // Setting the high byte claims more than two billion entries. At 32 bytes each, their total size
  // does not fit in 32 bits, so a wrapped product could look small enough to pass.
  huge_directory[0x1C] = 0x7F;
  auto aff = valid_fff();
  aff[0] = 'A';
  auto truncated_jpeg = radiometric_jpeg(valid_fff(), 1000);
  // The first segment takes 12 + 1000 bytes after the two-byte start marker and ends at 1014. The
  // cut at 1500 therefore falls inside the second one.
  truncated_jpeg.resize(1500);

  // In the two cases with a record outside the file, the last two values replace the offset and
  // the length in the directory, and -1 keeps the real one. An offset of 0xFFFFFFF0 plus a length
  // of 16 or more wraps around in 32 bits and would look valid.
  return {
      {"empty file", {}, ACS_ERR_NOT_THERMAL, "empty"},
      {"text", bytes_of("just some text\n"), ACS_ERR_NOT_THERMAL, "neither"},
      {"PNG image", png_gray16(4, 3, counts), ACS_ERR_NOT_THERMAL, "PNG"},
      {"plain JPEG", plain_jpeg(), ACS_ERR_NOT_THERMAL, "without FLIR"},
      {"truncated FFF header", truncated_header, ACS_ERR_CORRUPT, "header"},
      {"unreadable version", bad_version, ACS_ERR_CORRUPT, "version"},
      {"directory past the end", directory_past_end, ACS_ERR_CORRUPT, "directory"},
      {"huge directory count", huge_directory, ACS_ERR_CORRUPT, "directory"},
      {"record past the end",
       fff_block(ByteOrder::big, {{0x20, 1, camera_info_record(camera)}, {0x01, 2, raw, -1, 100000}}),
       ACS_ERR_CORRUPT, "outside"},
      {"record offset past the end",
       fff_block(ByteOrder::big, {{0x20, 1, camera_info_record(camera)}, {0x01, 2, raw, 0xFFFFFFF0, -1}}),
       ACS_ERR_CORRUPT, "outside"},
      {"no raw data record", fff_block(ByteOrder::big, {{0x20, 1, camera_info_record(camera)}}),
       ACS_ERR_NOT_THERMAL, "raw thermal data"},
      {"no camera-info record", fff_block(ByteOrder::big, {{0x01, 2, raw}}), ACS_ERR_NOT_THERMAL,
       "camera-info"},
      {"camera-info record too short", with_camera(short_camera, raw), ACS_ERR_CORRUPT, "too short"},
      {"raw counts two bytes short", with_camera(camera, short_raw), ACS_ERR_UNSUPPORTED,
       "unsupported raw data encoding"},
      {"raw geometry of width 0", with_camera(camera, zero_width), ACS_ERR_CORRUPT, "0x3"},
      {"raw data as lossy JPEG", with_camera(camera, lossy_jpeg_raw), ACS_ERR_UNSUPPORTED,
       "unsupported raw data encoding"},
      {"raw PNG is 8-bit RGB", with_camera(camera, rgb_png.take()), ACS_ERR_CORRUPT,
       "PNG holds 8x8 pixels of 8 bits"},
      {"raw PNG of another size", with_camera(camera, wrong_size_png.take()), ACS_ERR_CORRUPT, "4x3 16-bit"},
      {"raw PNG cut in half", with_camera(camera, damaged_png.take()), ACS_ERR_CORRUPT, "damaged"},
      {"old AFF file", aff, ACS_ERR_UNSUPPORTED, "AFF"},
      {"JPEG cut inside a FLIR segment", truncated_jpeg, ACS_ERR_CORRUPT, "past the end"},
  };
}

TEST(SyntheticOpen, DamagedAndForeignFilesFailWithTheirOwnCodeAndMessage) {
  for (const BrokenCase& c : broken_cases()) {
    SCOPED_TRACE(c.name);
    // Each case needs a new handle: a failed open keeps an image loaded earlier, and the width
    // check below would then see that one.
    ImagePtr image(ACS_ThermalImage_alloc());
    ACS_ThermalImage_openFromMemory(image.get(), c.bytes.data(), c.bytes.size());
    // The error state belongs to the latest call, so code and message are read before the handle
    // is used again.
    EXPECT_EQ(ACS_getLastErrorCode(), c.code);
    const char* message = ACS_getLastErrorMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message).find(c.message_part), std::string::npos) << message;
    // A failed open leaves the handle without an image.
    EXPECT_EQ(ACS_ThermalImage_getWidth(image.get()), 0);
  }
}

TEST(SyntheticOpen, EveryTruncationOfAValidFileFailsCleanly) {
  for (const bool as_jpeg : {false, true}) {
    const auto fff = valid_fff(ByteOrder::big, ByteOrder::little, RawEncoding::png_little_endian_samples);
    const auto file = as_jpeg ? radiometric_jpeg(fff, 500) : fff;
    // A JPEG cut after its last FLIR segment still holds all thermal data.
    const size_t thermal_end = as_jpeg ? file.size() - 14 : file.size();
    // Tries lengths 0, 7, 14 and so on. The odd step makes cuts fall on odd as well as even
    // offsets, and the full thermal data is never reached.
    for (size_t length = 0; length < thermal_end; length += 7) {
      const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(length));
      ImagePtr image(ACS_ThermalImage_alloc());
      ACS_ThermalImage_openFromMemory(image.get(), cut.data(), cut.size());
      // Only failure is required, not a particular code, because the code depends on where the cut
      // falls: an empty file is not thermal, while a cut header is corrupt.
      EXPECT_NE(ACS_getLastErrorCode(), 0) << "length " << length;
    }
  }
}

// Complements the check on new handles: the old width and temperature must survive, so a failed
// open may not touch the loaded image before the new one is complete.
TEST(SyntheticOpen, AFailedOpenKeepsThePreviousImage) {
  ImagePtr image = open_bytes(valid_fff());
  ASSERT_TRUE(image);
  const auto text = bytes_of("not an image");
  ACS_ThermalImage_openFromMemory(image.get(), text.data(), text.size());
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NOT_THERMAL);
  EXPECT_EQ(ACS_ThermalImage_getWidth(image.get()), 4);
  EXPECT_NEAR(ACS_ThermalImage_getValueAt(image.get(), 1, 0).value, 26.62502, 1e-4);
}

}  // namespace
}  // namespace quarn::test
