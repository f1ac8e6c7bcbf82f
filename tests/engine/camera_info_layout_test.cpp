// The camera-info record is read and written from one field table, so what
// the writer stores must read back as the same values, on every sample.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/engine_error.h"
#include "container/fff_block.h"
#include "core/image_loader.h"
#include "engine_sample_support.h"
#include "format_core/byte_view.h"
#include "records/camera_info_decoder.h"
#include "records/camera_info_writer.h"

namespace quarn {
namespace {

std::vector<uint8_t> camera_info_record(const std::filesystem::path& file) {
  const ImageData image = load_image(test::read_bytes(file));
  const FffRecord* record = image.fff().find(fff_type::camera_info);
  return record == nullptr ? std::vector<uint8_t>{} : record->bytes;
}

TEST(CameraInfoLayout, EverySampleSurvivesReadWriteRead) {
  QUARN_REQUIRE_SAMPLES();
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::samples_dir())) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name.ends_with(".json") || name.ends_with(".md")) continue;
    SCOPED_TRACE(name);
    std::vector<uint8_t> stored;
    try {
      stored = camera_info_record(entry.path());
    } catch (const EngineError&) {
      continue;  // no thermal data in this one
    }
    if (stored.empty()) continue;
    const CameraInfo first = decode_camera_info(ByteView(stored));
    const std::vector<uint8_t> written = build_camera_info(first);
    const CameraInfo second = decode_camera_info(ByteView(written));
    // Written again from what was read back, the bytes do not move: every
    // field the writer stores, the reader finds at the same place.
    EXPECT_EQ(build_camera_info(second), written);
    EXPECT_EQ(second.calibration, first.calibration);
    EXPECT_EQ(second.width, first.width);
    EXPECT_EQ(second.model, first.model);
    EXPECT_EQ(second.serial_number, first.serial_number);
    EXPECT_EQ(second.capture_time_utc, first.capture_time_utc);
    EXPECT_EQ(second.frame_rate, first.frame_rate);
    EXPECT_FLOAT_EQ(second.parameters.emissivity, first.parameters.emissivity);
    EXPECT_FLOAT_EQ(second.parameters.relative_humidity, first.parameters.relative_humidity);
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

TEST(CameraInfoLayout, PatchChangesOnlyTheConditionsAndScaleInTheRecordsOwnOrder) {
  QUARN_REQUIRE_SAMPLES();
  for (const char* name : {"e54_FLIR0001.jpg", "sc660_IR_2412.jpg"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> stored = camera_info_record(test::samples_dir() / name);
    ASSERT_FALSE(stored.empty());
    ObjectParameters changed = decode_camera_info(ByteView(stored)).parameters;
    changed.emissivity = 0.5;
    changed.distance_m = 7.25;
    const std::vector<uint8_t> patched = patch_camera_info(stored, changed, DisplayScale{1234, 567});
    const CameraInfo read = decode_camera_info(ByteView(patched));
    EXPECT_FLOAT_EQ(read.parameters.emissivity, 0.5);
    EXPECT_FLOAT_EQ(read.parameters.distance_m, 7.25);
    EXPECT_EQ(read.display_level, 1234);
    EXPECT_EQ(read.display_span, 567);
    ASSERT_EQ(patched.size(), stored.size());
    size_t differing = 0;
    for (size_t i = 0; i < stored.size(); ++i) differing += patched[i] != stored[i];
    EXPECT_LE(differing, 8u + 4u);  // two floats and two counts at most
  }
}

}  // namespace
}  // namespace quarn
