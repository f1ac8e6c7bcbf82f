// Raw thermal data from hostile files, built here from the e54 JPEG-LS sample:
// a stream cut before its end marker (CharLS spent seconds decoding bits that
// are not there), a tiny stream claiming 8192 x 8192, a real stream whose
// flat content decodes to far more than the expansion rule allows, and a raw
// record whose size disagrees with the camera's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "api/error_codes.h"
#include "atlas_c_sdk.h"
#include "base/engine_error.h"
#include "container/fff_writer.h"
#include "core/image_loader.h"
#include "engine_sample_support.h"
#include "fff_fixture.h"
#include "records/camera_info_decoder.h"
#include "records/decode_limits.h"
#include "records/raw_data_decoder.h"

namespace quarn {
namespace {

constexpr size_t kGeometrySize = 0x20;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

FffBlock e54_jpegls_block() {
  return load_image(test::read_bytes(test::samples_dir() / "e54_FLIR0002_jpegls.jpg")).fff();
}

// Width and height of a record's geometry header, in the record's own order.
void set_geometry(std::vector<uint8_t>& record, int width, int height) {
  const bool little = record[0] != 0;  // the marker word is 2
  const auto put = [&](size_t at, int value) {
    record[at + (little ? 0 : 1)] = static_cast<uint8_t>(value & 0xFF);
    record[at + (little ? 1 : 0)] = static_cast<uint8_t>(value >> 8);
  };
  put(2, width);
  put(4, height);
}

std::vector<uint8_t> raw_record_with(const std::vector<uint8_t>& model, int width, int height,
                                     const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> record(model.begin(), model.begin() + kGeometrySize);
  set_geometry(record, width, height);
  record.insert(record.end(), stream.begin(), stream.end());
  return record;
}

// A JPEG-LS stream whose frame header claims another size.
std::vector<uint8_t> claiming(std::vector<uint8_t> stream, int width, int height) {
  for (size_t i = 2; i + 9 < stream.size(); ++i) {
    if (stream[i] == 0xFF && stream[i + 1] == 0xF7) {
      stream[i + 5] = static_cast<uint8_t>(height >> 8);
      stream[i + 6] = static_cast<uint8_t>(height & 0xFF);
      stream[i + 7] = static_cast<uint8_t>(width >> 8);
      stream[i + 8] = static_cast<uint8_t>(width & 0xFF);
      return stream;
    }
  }
  ADD_FAILURE() << "no JPEG-LS frame header";
  return stream;
}

struct Outcome {
  int32_t code = 0;
  std::string message;
  double seconds = 0.0;
};

Outcome decode(const FffRecord& raw, const CameraInfo& camera) {
  Outcome outcome;
  const auto start = std::chrono::steady_clock::now();
  try {
    decode_raw_data(raw, camera);
  } catch (const EngineError& error) {
    outcome.code = to_interface_code(error.code());
    outcome.message = error.what();
  }
  outcome.seconds = seconds_since(start);
  return outcome;
}

Outcome open_through_interface(const FffBlock& block) {
  const auto file = write_fff_block(block);
  test::ImagePtr image(ACS_ThermalImage_alloc());
  Outcome outcome;
  const auto start = std::chrono::steady_clock::now();
  ACS_ThermalImage_openFromMemory(image.get(), file.data(), file.size());
  outcome.seconds = seconds_since(start);
  outcome.code = ACS_getLastErrorCode();
  if (outcome.code != 0) outcome.message = ACS_getLastErrorMessage();
  return outcome;
}

TEST(HostileRaw, JpegLsCutBeforeItsEndMarkerFailsInMilliseconds) {
  QUARN_REQUIRE_SAMPLES();
  FffBlock block = e54_jpegls_block();
  const FffRecord intact = *block.find(fff_type::raw_data);
  const CameraInfo camera = decode_camera_info(ByteView(block.find(fff_type::camera_info)->bytes));
  ASSERT_EQ(decode(intact, camera).code, 0);
  // Each of these cuts made CharLS spin for 5 to 8 s of CPU.
  for (const size_t cut : {4u, 10u, 1000u, 5000u}) {
    FffRecord truncated = intact;
    truncated.bytes.resize(truncated.bytes.size() - cut);
    const auto direct = decode(truncated, camera);
    EXPECT_EQ(direct.code, ACS_ERR_CORRUPT) << "cut " << cut;
    EXPECT_NE(direct.message.find("end-of-image marker"), std::string::npos) << direct.message;
    EXPECT_LT(direct.seconds, 0.05) << "cut " << cut;

    block.find(fff_type::raw_data)->bytes = truncated.bytes;
    const auto opened = open_through_interface(block);
    EXPECT_EQ(opened.code, ACS_ERR_CORRUPT) << "cut " << cut;
    EXPECT_LT(opened.seconds, 0.05) << "cut " << cut;
  }
  // Padding after the end marker, as cameras write it, is still fine.
  FffRecord padded = intact;
  padded.bytes.insert(padded.bytes.end(), 5, 0);
  EXPECT_EQ(decode(padded, camera).code, 0);
}

TEST(HostileRaw, TinyJpegLsStreamClaimingAHugeImageIsRefusedBeforeAllocating) {
  QUARN_REQUIRE_SAMPLES();
  FffBlock block = e54_jpegls_block();
  const auto& model = block.find(fff_type::raw_data)->bytes;
  auto stream = claiming(test::jpegls_gray16(4, 4, std::vector<uint16_t>(16, 15000)), 8192, 8192);
  ASSERT_LT(stream.size(), 100u);
  // Camera information agreeing with the claim: the expansion rule refuses it.
  FffRecord raw;
  raw.type = fff_type::raw_data;
  raw.bytes = raw_record_with(model, 8192, 8192, stream);
  CameraInfo camera;
  camera.width = 8192;
  camera.height = 8192;
  const auto forged = decode(raw, camera);
  EXPECT_EQ(forged.code, ACS_ERR_CORRUPT);
  EXPECT_NE(forged.message.find("too small for 8192x8192"), std::string::npos) << forged.message;
  EXPECT_LT(forged.seconds, 0.05);
  // The sample's own camera record (320 x 240) refuses the record's size.
  const CameraInfo e54 = decode_camera_info(ByteView(block.find(fff_type::camera_info)->bytes));
  const auto mismatch = decode(raw, e54);
  EXPECT_EQ(mismatch.code, ACS_ERR_CORRUPT);
  EXPECT_NE(mismatch.message.find("camera information says 320x240"), std::string::npos) << mismatch.message;
  // Through the interface, camera record and raw record both forged.
  set_geometry(block.find(fff_type::camera_info)->bytes, 8192, 8192);
  block.find(fff_type::raw_data)->bytes = raw.bytes;
  const auto opened = open_through_interface(block);
  EXPECT_EQ(opened.code, ACS_ERR_CORRUPT);
  EXPECT_LT(opened.seconds, 0.05);
}

TEST(HostileRaw, DecodableJpegLsThatExpandsBeyondTheRuleIsRefused) {
  QUARN_REQUIRE_SAMPLES();
  FffBlock block = e54_jpegls_block();
  // A real, flat 2048 x 2048 stream: a few hundred bytes for 8 MB of counts
  // (the 4,956-byte 8192 x 8192 one drove `info` to 661 MB).
  const auto flat = test::jpegls_gray16(2048, 2048, std::vector<uint16_t>(2048 * 2048, 15000));
  ASSERT_GT(2048ull * 2048 * 2, flat.size() * kMaxExpansion);
  FffRecord raw;
  raw.type = fff_type::raw_data;
  raw.bytes = raw_record_with(block.find(fff_type::raw_data)->bytes, 2048, 2048, flat);
  CameraInfo camera;
  camera.width = 2048;
  camera.height = 2048;
  const auto outcome = decode(raw, camera);
  EXPECT_EQ(outcome.code, ACS_ERR_CORRUPT);
  EXPECT_NE(outcome.message.find("too small"), std::string::npos) << outcome.message;
  EXPECT_LT(outcome.seconds, 0.05);
}

TEST(HostileRaw, PngRawOfAnotherSizeThanTheCameraIsRefusedBeforeDecoding) {
  // Synthetic: the fixture camera is 4 x 3.
  test::CameraFixture fixture;
  const CameraInfo camera = decode_camera_info(ByteView(test::camera_info_record(fixture)));
  const auto counts = test::fixture_counts();
  FffRecord raw;
  raw.type = fff_type::raw_data;
  raw.bytes = test::raw_record(test::RawEncoding::png_big_endian_samples, ByteOrder::little, 4, 3, counts);
  EXPECT_EQ(decode(raw, camera).code, 0);
  set_geometry(raw.bytes, 8192, 8192);
  const auto outcome = decode(raw, camera);
  EXPECT_EQ(outcome.code, ACS_ERR_CORRUPT);
  EXPECT_NE(outcome.message.find("camera information says 4x3"), std::string::npos) << outcome.message;
  // JPEG-LS likewise.
  raw.bytes = test::raw_record(test::RawEncoding::jpegls, ByteOrder::little, 4, 3, counts);
  EXPECT_EQ(decode(raw, camera).code, 0);
  set_geometry(raw.bytes, 4, 4);
  EXPECT_EQ(decode(raw, camera).code, ACS_ERR_CORRUPT);
}

}  // namespace
}  // namespace quarn
