// Camera information, GPS and voice annotations through the C interface, on
// real samples and on synthetic records; the damaged i7 sample is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "engine_sample_support.h"
#include "fff_fixture.h"

namespace quarn::test {
namespace {

// Tests load an image from a sample file or from a record block built in memory, query its
// metadata through C calls, and compare the values and the last error. Camera information and
// voice annotations come back as objects the caller owns, so they go into unique_ptr with the
// deleters here and are released even when an ASSERT leaves the test early. GPS data is returned
// by value and needs no release. The error code describes the latest call, so it is read before
// another one is made.
struct InfoDeleter {
  void operator()(ACS_Image_CameraInformation* info) const noexcept {
    ACS_Image_CameraInformation_free(info);
  }
};
struct VoiceDeleter {
  void operator()(ACS_VoiceAnnotation* voice) const noexcept { ACS_VoiceAnnotation_free(voice); }
};

// Puts the record under test behind a camera record and a 4x3 raw record, so the block opens as an
// image and a test has to supply only its own record. The block is big-endian while the counts
// inside it are little-endian, so the two byte orders must be handled separately.
std::vector<uint8_t> fff_with(FixtureRecord extra) {
  CameraFixture camera;
  return fff_block(
      ByteOrder::big,
      {{0x20, 1, camera_info_record(camera)},
       {0x01, 2, raw_record(RawEncoding::uncompressed, ByteOrder::little, 4, 3, fixture_counts())},
       std::move(extra)});
}

TEST(MetadataApi, CameraInformationOfARadiometricJpeg) {
  QUARN_REQUIRE_SAMPLES();
  ImagePtr image = open_file(samples_dir() / "sc660_IR_2412.jpg");
  ASSERT_TRUE(image) << ACS_getLastErrorMessage();
  std::unique_ptr<ACS_Image_CameraInformation, InfoDeleter> info(
      ACS_ThermalImage_getCameraInformation(image.get()));
  ASSERT_TRUE(info) << ACS_getLastErrorMessage();
  EXPECT_STREQ(ACS_Image_CameraInformation_getModelName(info.get()), "FLIR SC660");
  EXPECT_STREQ(ACS_Image_CameraInformation_getSerialNumber(info.get()), "404003980");
  EXPECT_STREQ(ACS_Image_CameraInformation_getLens(info.get()), "FOL38");
  EXPECT_STREQ(ACS_Image_CameraInformation_getFilter(info.get()), "");
  EXPECT_STREQ(ACS_Image_CameraInformation_getProgramVersion(info.get()), "Common_dll v1.1.9b8");
  EXPECT_EQ(ACS_Image_CameraInformation_getHorizontalFoV(info.get()), 24);
  EXPECT_FLOAT_EQ(ACS_Image_CameraInformation_getFocalLength(info.get()), 38.0f);
  EXPECT_NEAR(ACS_Image_CameraInformation_getRangeMin(info.get()).value, -40.0, 1e-3);
  EXPECT_NEAR(ACS_Image_CameraInformation_getRangeMax(info.get()).value, 120.0, 1e-3);

  // The range follows the unit the image had when the information was taken.
  ACS_ThermalImage_setTemperatureUnit(image.get(), ACS_FAHRENHEIT);
  // A second object is taken while the first is still alive; the two are owned and freed
  // independently.
  std::unique_ptr<ACS_Image_CameraInformation, InfoDeleter> in_f(
      ACS_ThermalImage_getCameraInformation(image.get()));
  // The upper limit of 120 C read above becomes 120 * 1.8 + 32 = 248 F.
  EXPECT_NEAR(ACS_Image_CameraInformation_getRangeMax(in_f.get()).value, 248.0, 1e-3);
  EXPECT_EQ(ACS_Image_CameraInformation_getRangeMax(in_f.get()).unit, ACS_FAHRENHEIT);
}

TEST(MetadataApi, ProgramVersionOfPlainFffFilesIsTheirCreator) {
  QUARN_REQUIRE_SAMPLES();
  ImagePtr image = open_file(samples_dir() / "t420_frame_000000_le.fff");
  ASSERT_TRUE(image) << ACS_getLastErrorMessage();
  std::unique_ptr<ACS_Image_CameraInformation, InfoDeleter> info(
      ACS_ThermalImage_getCameraInformation(image.get()));
  EXPECT_STREQ(ACS_Image_CameraInformation_getProgramVersion(info.get()), "ResearchIR");
  // The name stops inside an open parenthesis, and the test expects it exactly that way, without
  // any completion.
  EXPECT_STREQ(ACS_Image_CameraInformation_getModelName(info.get()), "FLIR T420 (with SC");
  EXPECT_FLOAT_EQ(ACS_Image_CameraInformation_getFocalLength(info.get()), 0.0f);
}

TEST(MetadataApi, GpsOfRealSamples) {
  QUARN_REQUIRE_SAMPLES();
  // Two flags separate three outcomes: present decides the error code, valid decides isValid. A
  // record can be present and still not valid, in which case the call succeeds with error 0.
  struct GpsCase {
    const char* file;
    bool present, valid;
    double latitude, longitude;
  };
  for (const GpsCase& c :
       {GpsCase{"duopror_frame_000000.fff", true, true, 53.448906, -2.815026},
        GpsCase{"flirone_flir_example.jpg", true, true, 49.010702, 8.418383},
        // Stored code 2: a position is there, but only code 1 means valid.
        GpsCase{"t1030sc_SampleCSQ.csq", true, false, 50.730147, -97.526156},
        GpsCase{"e54_FLIR0001.jpg", true, false, 0, 0}, GpsCase{"sc660_IR_2412.jpg", false, false, 0, 0}}) {
    SCOPED_TRACE(c.file);
    ImagePtr image = open_file(samples_dir() / c.file);
    ASSERT_TRUE(image) << ACS_getLastErrorMessage();
    const ACS_GpsInformation gps = ACS_ThermalImage_getGpsInformation(image.get());
    EXPECT_EQ(ACS_getLastErrorCode(), c.present ? 0 : ACS_ERR_NO_DATA);
    EXPECT_EQ(gps.isValid, c.valid);
    // Positions are compared only for valid rows, so the coordinates in the t1030sc row are never
    // checked.
    if (!c.valid) continue;
    EXPECT_NEAR(gps.latitude, c.latitude, 1e-6);
    EXPECT_NEAR(gps.longitude, c.longitude, 1e-6);
    // The reference letter must agree with the sign: -2.815026 gives W, 8.418383 gives E.
    EXPECT_EQ(gps.longitudeRef, c.longitude < 0 ? 'W' : 'E');
    EXPECT_STREQ(gps.mapDatum, "WGS84");
  }
}

TEST(MetadataApi, GpsMagnitudeWithWestReferenceBecomesNegative) {
  // Field order fixes the offsets: 4 + 4 + 2 + 2 + 4 bytes put latitude at byte 16, longitude at
  // 24 and altitude at 32. Inserting or resizing a field shifts everything behind it.
  ByteWriter gps(ByteOrder::little);
  gps.u32(1);
  gps.text("2200", 4);
  gps.text("S", 2);
  gps.text("W", 2);
  gps.zeros(4);
  gps.f64(33.5);
  gps.f64(70.25);
  gps.f32(12.5f);
  // The fields take 36 bytes, so 148 zero bytes fill the record up to 184.
  gps.zeros(184 - gps.size());
  ImagePtr image = open_bytes(fff_with({0x2B, 0, gps.take()}));
  ASSERT_TRUE(image) << ACS_getLastErrorMessage();
  const ACS_GpsInformation info = ACS_ThermalImage_getGpsInformation(image.get());
  EXPECT_TRUE(info.isValid);
  // The record stores a positive 33.5 with reference S; the interface reports a signed value and
  // still keeps the letter.
  EXPECT_DOUBLE_EQ(info.latitude, -33.5);
  EXPECT_DOUBLE_EQ(info.longitude, -70.25);
  EXPECT_EQ(info.latitudeRef, 'S');
  EXPECT_FLOAT_EQ(info.altitude, 12.5f);
}

TEST(MetadataApi, VoiceAnnotationIsTheWavFileInsideItsRecord) {
  // These eight bytes must not appear in the result: the returned data has to begin at the RIFF
  // marker, not at the start of the record.
  std::vector<uint8_t> record = {1, 2, 3, 4, 5, 6, 7, 8};  // unknown leading header
  const std::string wav = "RIFF\x10\0\0\0WAVEfmt ";
  record.insert(record.end(), wav.begin(), wav.end());
  ImagePtr image = open_bytes(fff_with({0x24, 0, record}));
  ASSERT_TRUE(image) << ACS_getLastErrorMessage();
  std::unique_ptr<ACS_VoiceAnnotation, VoiceDeleter> voice(ACS_ThermalImage_getVoiceAnnotation(image.get()));
  ASSERT_TRUE(voice) << ACS_getLastErrorMessage();
  EXPECT_EQ(ACS_VoiceAnnotation_format(voice.get()), ACS_VOICE_WAV);
  // The size has to be asserted first, because the next check reads wav.size() bytes from the
  // returned pointer and would run past a shorter buffer.
  ASSERT_EQ(ACS_VoiceAnnotation_dataSize(voice.get()), wav.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ACS_VoiceAnnotation_data(voice.get())), wav.size()),
            wav);

  // An image without a voice record yields null together with a no-data error.
  ImagePtr silent = open_bytes(valid_fff());
  EXPECT_EQ(ACS_ThermalImage_getVoiceAnnotation(silent.get()), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NO_DATA);
}

TEST(MetadataApi, DamagedI7SampleIsRefusedWithAClearMessage) {
  QUARN_REQUIRE_SAMPLES();
  // The handle is allocated by hand so that the error left by the failed open can be examined
  // directly.
  ImagePtr image(ACS_ThermalImage_alloc());
  ACS_ThermalImage_openFromFile(image.get(), (samples_dir() / "i7_exiftool_stripped.jpg").c_str());
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_CORRUPT);
  // The message gives both sides of the mismatch, the 8x8 8-bit PNG found and the 120x120 16-bit
  // counts declared.
  EXPECT_STREQ(ACS_getLastErrorMessage(),
               "raw thermal PNG holds 8x8 pixels of 8 bits with 3 channel(s), but 120x120 16-bit counts are "
               "declared");
  // The probe takes only a path and must agree with the open call, so a caller filtering files
  // with it does not pick this one.
  EXPECT_FALSE(ACS_ThermalImage_isThermalImageFromFile((samples_dir() / "i7_exiftool_stripped.jpg").c_str()));
}

}  // namespace
}  // namespace quarn::test
