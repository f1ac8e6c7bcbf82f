// What ImageData offers the renderer, the measurements and saving, checked on
// real samples: stored span, visual photo, palette and PiP records, and the
// record list kept byte for byte.
#include <gtest/gtest.h>

#include "core/image_loader.h"
#include "engine_sample_support.h"
#include "fff_fixture.h"
#include "io/file_io.h"
#include "radiometry/temperature_unit.h"
#include "records/raw_data_decoder.h"

namespace quarn::test {
namespace {

// Two kinds of input feed these tests. load_sample reads a picture from the samples folder into
// memory and hands its bytes to load_image, so a test that calls it first states with
// QUARN_REQUIRE_SAMPLES that it needs the samples. The record test builds its JPEG in memory, and
// the byte order test skips loading and passes counts and a CameraInfo straight to the function
// that decides.
ImageData load_sample(const char* name) {
  return load_image(read_whole_file(samples_dir() / name));
}

TEST(ImageDataContent, StoredSpanGivesTheCamerasScale) {
  QUARN_REQUIRE_SAMPLES();
  const ImageData image = load_sample("sc660_IR_2412.jpg");
  ASSERT_TRUE(image.stored_span());
  EXPECT_EQ(image.stored_span()->level, 18604);
  EXPECT_EQ(image.stored_span()->span, 1304);
  // The level is the middle of the span, so the scale reaches 1304 / 2 = 652 counts to either
  // side: 17952 to 19256.
  EXPECT_NEAR(image.raw_to_temperature(18604 - 652), 22.93, 0.005);
  EXPECT_NEAR(image.raw_to_temperature(18604 + 652), 30.18, 0.005);
  // The count lies halfway between two whole ones, so the way back must keep fractions and not
  // snap to the nearest count.
  EXPECT_NEAR(image.temperature_to_raw(image.raw_to_temperature(18000.5)), 18000.5, 1e-6);
}

TEST(ImageDataContent, VisualPhotoPaletteAndAlignmentRecords) {
  QUARN_REQUIRE_SAMPLES();
  static constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  struct Case {
    const char* file;
    std::span<const uint8_t> visual_start;  // empty: no photo
    bool palette;
  };
  for (const Case& c : {Case{"e40_FLIR8565.jpg", kJpeg, true}, Case{"b60_FLIR_B60.jpg", kPng, true},
                        Case{"sc660_IR_2412.jpg", {}, true}, Case{"xt2_DJI_XT2.jpg", {}, false}}) {
    SCOPED_TRACE(c.file);
    const ImageData image = load_sample(c.file);
    const auto visual = image.visual_image();
    ASSERT_EQ(visual.empty(), c.visual_start.empty());
    // Alignment data is expected exactly where a photo is: the first two files have both, the last
    // two neither.
    ASSERT_EQ(image.pip_alignment().has_value(), !c.visual_start.empty());
    if (!visual.empty()) {
      // The comparison covers as many bytes as the expected start has, so it checks the file
      // signature and not the whole photo.
      EXPECT_TRUE(std::equal(c.visual_start.begin(), c.visual_start.end(), visual.begin()));
    }
    EXPECT_EQ(image.palette_record().size(), c.palette ? 784u : 0u);
  }
  const ImageData e40 = load_sample("e40_FLIR8565.jpg");
  // The optional is read without a test because the loop has already asserted that this file has
  // alignment data, and a failed assertion would have ended the test.
  EXPECT_NEAR(e40.pip_alignment()->real_to_ir, 2.385322, 1e-6);
  EXPECT_EQ(e40.pip_alignment()->offset_x, -50);
  EXPECT_EQ(e40.pip_alignment()->pip_x2, 123);
}

TEST(ImageDataContent, RecordsAreKeptInDirectoryOrderByteForByte) {
  const auto fff = valid_fff();
  const ImageData image = load_image(radiometric_jpeg(fff, 100));
  // This must stop the test on failure, since records[1] is read below.
  ASSERT_EQ(image.fff().records.size(), 2u);
  EXPECT_TRUE(image.fff().big_endian_header);
  EXPECT_EQ(image.fff().directory_slots, 14u);
  EXPECT_EQ(image.source().kind, SourceKind::radiometric_jpeg);
  const FffRecord& raw = image.fff().records[1];
  EXPECT_EQ(raw.type, 1);
  EXPECT_EQ(raw.subtype, 2);
  // The block starts with a 64-byte header and 14 directory slots of 32 bytes, 512 bytes in total,
  // and unused slots take up room too. The raw record follows directly after the first record's
  // bytes.
  const size_t raw_offset = 64 + 14 * 32 + image.fff().records[0].bytes.size();
  EXPECT_TRUE(std::equal(raw.bytes.begin(), raw.bytes.end(), fff.begin() + static_cast<long>(raw_offset)));
}

TEST(PngSampleOrder, FollowsTheCamerasRawRangeThenItsLevel) {
  CameraInfo camera;
  camera.raw_value_range_min = 8000;
  camera.raw_value_range_max = 30000;
  const std::vector<uint16_t> little_endian_written = {swap_bytes(12000), swap_bytes(15000),
                                                       swap_bytes(20000)};
  // Read as they stand, the swapped samples are 57390, 38970 and 8270. The last falls inside 8000
  // to 30000 even in the wrong order, so a single sample could mislead.
  EXPECT_TRUE(png_samples_need_swap(little_endian_written, camera));
  const std::vector<uint16_t> big_endian_written = {12000, 15000, 20000};
  EXPECT_FALSE(png_samples_need_swap(big_endian_written, camera));

  // Both readings inside a wide range: the level decides.
  camera.raw_value_range_min = 0;
  camera.raw_value_range_max = 65535;
  // The samples 12000, 15000 and 20000 lie around this level, while two of their swapped forms lie
  // far above it.
  camera.display_level = 15000;
  EXPECT_FALSE(png_samples_need_swap(big_endian_written, camera));
  EXPECT_TRUE(png_samples_need_swap(little_endian_written, camera));
  // Nothing to go by: the common camera habit, swapped.
  EXPECT_TRUE(png_samples_need_swap(big_endian_written, CameraInfo{}));
}

}  // namespace
}  // namespace quarn::test
