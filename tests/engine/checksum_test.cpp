// CRC-32 checks of FFF data (fff-format.md §1.7): a mismatch is reported as a
// warning through ACS_ThermalImage_getWarnings while the image still opens;
// so are object parameters that leave no pixel with a temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "container/fff_checksums.h"
#include "container/fff_reader.h"
#include "engine_sample_support.h"
#include "fff_fixture.h"

namespace quarn::test {
namespace {

// Adding 0x1C reaches the last four bytes of the first 32-byte directory entry, where the checksum
// of the camera-info record is stored. fff_block leaves that field zero.
constexpr size_t kEntries = 64;  // directory offset in the fixture

// Overwrites four bytes in place, so at + 3 must lie inside the vector. Big-endian puts the top
// byte first (shifts 24, 16, 8, 0), little-endian the lowest: 0x12345678 becomes 12 34 56 78 or 78
// 56 34 12.
void put_u32(std::vector<uint8_t>& bytes, size_t at, uint32_t value, ByteOrder order) {
  for (int i = 0; i < 4; ++i) {
    const int shift = order == ByteOrder::big ? 8 * (3 - i) : 8 * i;
    bytes[at + i] = static_cast<uint8_t>(value >> shift);
  }
}

std::string warnings_of(ACS_ThermalImage* image) {
  ACS_String* text = ACS_ThermalImage_getWarnings(image);
  EXPECT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  // A missing string must not pass for an empty list of warnings, since the tests compare with ""
  // to mean that nothing was reported.
  if (text == nullptr) return "<null>";
  // The text is copied out before the handle it came from is freed.
  std::string out = ACS_String_get(text);
  ACS_String_free(text);
  return out;
}

// CameraFixture defaults to little-endian, which is also the record order the tests here pass to
// valid_fff. A CRC over these bytes is therefore the CRC of the record inside the block; if the
// two orders differed, the "matching" checksum would fail.
std::vector<uint8_t> camera_record() {
  return camera_info_record(CameraFixture{});
}

TEST(FffChecksums, StandardCrc32) {
  // These nine digits and 0xCBF43926 are the customary check pair for CRC-32, and pin polynomial,
  // bit order, start value and final inversion at once.
  const std::string check = "123456789";
  EXPECT_EQ(fff_crc32(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())), 0xCBF43926u);
}

TEST(FffChecksums, RecordChecksumsAreVerifiedWhereStored) {
  auto block = valid_fff(ByteOrder::big, ByteOrder::little);
  EXPECT_TRUE(read_fff_block(ByteView(block)).warnings.empty()) << "0 means no checksum";
  put_u32(block, kEntries + 0x1C, fff_crc32(camera_record()), ByteOrder::big);
  EXPECT_TRUE(read_fff_block(ByteView(block)).warnings.empty());
  // Flipping one bit of the right value gives a mismatch whatever the CRC happens to be.
  put_u32(block, kEntries + 0x1C, fff_crc32(camera_record()) ^ 1u, ByteOrder::big);
  const auto warnings = read_fff_block(ByteView(block)).warnings;
  ASSERT_EQ(warnings.size(), 1u);
  // With start position 0, rfind matches at the beginning or not at all, so this is a starts-with
  // test that leaves the end of the message free.
  EXPECT_EQ(warnings[0].rfind("FFF record 0x20 (camera information) fails its CRC-32 check", 0), 0u)
      << warnings[0];
}

TEST(FffChecksums, LittleEndianHeaderChecksumCoversHeaderAndDirectory) {
  auto block = valid_fff(ByteOrder::little, ByteOrder::little);
  // The 64 header bytes and 14 slots of 32 make 512. The copy is taken while the field at 0x3C is
  // still zero, so the CRC is computed with its own place counted as zero.
  std::vector<uint8_t> covered(block.begin(), block.begin() + 64 + 14 * 32);
  put_u32(block, 0x3C, fff_crc32(covered), ByteOrder::little);
  EXPECT_TRUE(read_fff_block(ByteView(block)).warnings.empty());
  block[64 + 13 * 32] ^= 0;  // unchanged
  block[0x20] ^= 0x01;       // "next free index": covered, otherwise unused
  ASSERT_EQ(read_fff_block(ByteView(block)).warnings.size(), 1u);
  EXPECT_NE(read_fff_block(ByteView(block)).warnings[0].find("header and directory"), std::string::npos);
  // Camera files (big-endian header) use an unknown scheme there: not checked.
  auto camera = valid_fff(ByteOrder::big, ByteOrder::little);
  put_u32(camera, 0x3C, 0x12345678u, ByteOrder::big);
  EXPECT_TRUE(read_fff_block(ByteView(camera)).warnings.empty());
}

TEST(FffChecksums, DamagedImageOpensWithAWarning) {
  auto block = valid_fff(ByteOrder::big, ByteOrder::little);
  put_u32(block, kEntries + 0x1C, fff_crc32(camera_record()) ^ 0x80u, ByteOrder::big);
  // The same damage has to surface whether the block stands alone or is carried in JPEG segments.
  for (const auto& bytes : {block, radiometric_jpeg(block)}) {
    ImagePtr image = open_bytes(bytes);
    ASSERT_TRUE(image) << ACS_getLastErrorMessage();
    EXPECT_NE(warnings_of(image.get()).find("fails its CRC-32 check"), std::string::npos);
    EXPECT_EQ(ACS_ThermalImage_getWidth(image.get()), 4);
  }
  ImagePtr intact = open_bytes(valid_fff());
  ASSERT_TRUE(intact);
  EXPECT_EQ(warnings_of(intact.get()), "");
  EXPECT_EQ(ACS_ThermalImage_getWarnings(nullptr), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
}

TEST(FffChecksums, ParametersWithoutAnyTemperatureOpenWithAWarning) {
  // Zero and NaN are separate cases because comparisons such as emissivity <= 0 are false for NaN.
  for (const float emissivity : {0.0f, std::nanf("")}) {
    CameraFixture camera;
    camera.emissivity = emissivity;
    // Assembled by hand because valid_fff has no parameter for the camera's values; the raw record
    // is the one valid_fff would make.
    const auto block = fff_block(
        ByteOrder::big,
        {{0x20, 1, camera_info_record(camera)},
         {0x01, 2, raw_record(RawEncoding::uncompressed, ByteOrder::little, 4, 3, fixture_counts())}});
    ImagePtr image = open_bytes(block);
    ASSERT_TRUE(image) << ACS_getLastErrorMessage();
    EXPECT_NE(warnings_of(image.get()).find("No pixel has a temperature with the image's object parameters"),
              std::string::npos)
        << emissivity;
    // Corrected parameters clear it.
    ACS_ThermalParameters_setObjectEmissivity(ACS_ThermalImage_getThermalParameters(image.get()), 0.95);
    // The warning follows the current parameters, not those found at opening.
    EXPECT_EQ(warnings_of(image.get()), "");
  }
}

TEST(FffChecksums, RealSamplesWithChecksumsVerify) {
  QUARN_REQUIRE_SAMPLES();
  for (const char* name :
       {"a320_file-20171218-161159.jpg", "b60_FLIR_B60.jpg", "c5_FLIR0356.jpg", "e40_FLIR8565.jpg",
        "e54_FLIR0001.jpg", "flirone_flir_example.jpg", "sc660_IR_2412.jpg", "t640_FLIR_T640.jpg",
        "t1030sc_SampleCSQ.csq", "duopror_frame_000000.fff"}) {
    SCOPED_TRACE(name);
    ImagePtr image = open_file(samples_dir() / name);
    ASSERT_TRUE(image) << ACS_getLastErrorMessage();
    EXPECT_EQ(warnings_of(image.get()), "");
  }
  // As published, this file's camera-info record does not match its CRC-32.
  ImagePtr edited = open_file(samples_dir() / "e40_FLIR_E40_tiff.jpg");
  ASSERT_TRUE(edited);
  EXPECT_EQ(warnings_of(edited.get()).rfind("FFF record 0x20 (camera information) fails its CRC-32 check", 0),
            0u);
}

}  // namespace
}  // namespace quarn::test
