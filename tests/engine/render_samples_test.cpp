// Rendering the real camera files: the stored view looks like the camera's
// own picture, stored span and palette names read back, every distribution
// renders every file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "api/render_codes.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"
#include "image/view_renderer.h"
#include "render/palette_presets.h"
#include "render/palette_record.h"
#include "render/visual_photo.h"
#include "render_test_support.h"

namespace quarn::render {
namespace {

using ImagePtr = std::unique_ptr<ACS_ThermalImage, decltype(&ACS_ThermalImage_free)>;

std::filesystem::path sample(const char* name) {
  return std::filesystem::path(test::samples_dir()) / name;
}

ImagePtr open_sample(const char* name) {
  ImagePtr image(ACS_ThermalImage_alloc(), ACS_ThermalImage_free);
  ACS_ThermalImage_openFromFile(image.get(), sample(name).c_str());
  EXPECT_EQ(ACS_getLastErrorCode(), 0) << name << ": " << ACS_getLastErrorMessage();
  return image;
}

#define REQUIRE_SAMPLES() \
  if (test::samples_dir() == nullptr) GTEST_SKIP() << "samples folder missing: QUARN_SAMPLES_DIR is not set"

TEST(RenderSamples, StoredViewLooksLikeTheCamerasPicture) {
  REQUIRE_SAMPLES();
  // The SC660 file's main JPEG is the camera's rendering at raw resolution
  // (with a scale bar, a box and a logo burned in).
  std::ifstream file(sample("sc660_IR_2412.jpg"), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  const RgbaImage camera = decode_jpeg(bytes);
  auto image = open_sample("sc660_IR_2412.jpg");
  RgbaImage ours;
  render_view(image->data, image->view, image->isotherms, ours);
  ASSERT_EQ(ours.width, camera.width);
  ASSERT_EQ(ours.height, camera.height);
  double difference = 0.0;
  long count = 0;
  for (int y = 100; y < 400; ++y) {
    for (int x = 100; x < 500; ++x) {
      const Rgb8 a = unpack_rgb(ours.at(x, y));
      const Rgb8 b = unpack_rgb(camera.at(x, y));
      difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      count += 3;
    }
  }
  EXPECT_LT(difference / count, 6.0);  // mean absolute difference per channel (3.3 measured)
}

// Drone cores (DJI XT2) store no palette and no span that describes their
// picture: they spread White Hot linearly in raw signal over the frame's own
// range. With no stored span the engine renders the data range, linear in
// signal, so in White Hot the picture is the camera's (0.6 grey levels measured;
// histogram-based distributions are 85-96 levels off).
TEST(RenderSamples, FileWithoutStoredSpanRendersLikeItsCamerasPicture) {
  REQUIRE_SAMPLES();
  std::ifstream file(sample("xt2_DJI_XT2.jpg"), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
  const RgbaImage camera = decode_jpeg(bytes);
  auto image = open_sample("xt2_DJI_XT2.jpg");
  ASSERT_EQ(ACS_ThermalImage_getColorDistributionMode(image.get()), ACS_DIST_SIGNAL_LINEAR);
  ACS_ThermalImage_setPalettePreset(image.get(), ACS_PALETTE_WHITEHOT);
  RgbaImage ours;
  render_view(image->data, image->view, image->isotherms, ours);
  ASSERT_EQ(ours.width, camera.width);
  ASSERT_EQ(ours.height, camera.height);
  double difference = 0.0;
  for (int y = 0; y < ours.height; ++y) {
    for (int x = 0; x < ours.width; ++x)
      difference += std::abs(unpack_rgb(ours.at(x, y)).g - unpack_rgb(camera.at(x, y)).g);
  }
  EXPECT_LT(difference / (static_cast<double>(ours.width) * ours.height), 2.0);
}

TEST(RenderSamples, StoredSpanAndPaletteNames) {
  REQUIRE_SAMPLES();
  struct Case {
    const char* file;
    const char* palette;  // nullptr: none stored
    double scale_min;     // C; 0 with 0: no span stored
    double scale_max;
  };
  const Case cases[] = {
      {"sc660_IR_2412.jpg", "Iron", 22.93, 30.18},
      {"e54_FLIR0001.jpg", "Rainbow", -1, -1},
      {"xt2_DJI_XT2.jpg", nullptr, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto image = open_sample(c.file);
    ACS_Palette* palette = ACS_ThermalImage_getPalette(image.get());
    if (c.palette == nullptr) {
      EXPECT_EQ(palette, nullptr);
    } else {
      ASSERT_NE(palette, nullptr);
      EXPECT_STREQ(ACS_Palette_getName(palette), c.palette);
      ACS_Palette_free(palette);
    }
    if (c.scale_min >= 0) {
      ACS_Scale* scale = ACS_ThermalImage_getScale(image.get());
      EXPECT_NEAR(ACS_Scale_getScaleMin(scale).value, c.scale_min, 0.01);
      EXPECT_NEAR(ACS_Scale_getScaleMax(scale).value, c.scale_max, 0.01);
    }
  }
}

TEST(RenderSamples, StoredIronTablesLookLikeIron) {
  REQUIRE_SAMPLES();
  const Palette& iron = preset_palette(quarn::palette_preset_from_code(ACS_PALETTE_IRON));
  for (const char* file : {"sc660_IR_2412.jpg", "t1030sc_SampleCSQ.csq"}) {
    SCOPED_TRACE(file);
    auto image = open_sample(file);
    const auto palette = decode_palette_record(image->data.palette_record());
    ASSERT_TRUE(palette.has_value());
    double total = 0.0;
    for (size_t i = 0; i < palette->colors.size(); ++i) {
      const Rgb8 expected = iron.color_at(static_cast<double>(i) / (palette->colors.size() - 1));
      total += std::abs(palette->colors[i].r - expected.r) + std::abs(palette->colors[i].g - expected.g) +
               std::abs(palette->colors[i].b - expected.b);
    }
    EXPECT_LT(total / (3.0 * palette->colors.size()), 40.0);  // chroma read swapped gives about 100
  }
}

TEST(RenderSamples, AutomaticScaleIsTheDataRange) {
  REQUIRE_SAMPLES();
  auto image = open_sample("sc660_IR_2412.jpg");
  auto* colorizer = ACS_ImageColorizer_alloc(image.get());
  ACS_Colorizer_setAutoScale(ACS_ImageColorizer_asColorizer(colorizer), true);
  ACS_Scale* scale = ACS_ThermalImage_getScale(image.get());
  EXPECT_NEAR(ACS_Scale_getScaleMin(scale).value, 22.729, 0.01);  // the reference min / max
  EXPECT_NEAR(ACS_Scale_getScaleMax(scale).value, 35.215, 0.01);
  ACS_ImageColorizer_free(colorizer);
}

TEST(RenderSamples, EveryFileRendersInEveryDistribution) {
  REQUIRE_SAMPLES();
  for (const char* file : {"sc660_IR_2412.jpg", "a320_file-20171218-161159.jpg", "e54_FLIR0002_jpegls.jpg",
                           "flirone_flir_example.jpg", "c5_FLIR0356.jpg", "b60_FLIR_B60.jpg",
                           "xt2_DJI_XT2.jpg", "duopror_frame_000000.fff", "t420_frame_000000_le.fff"}) {
    auto image = open_sample(file);
    const int width = ACS_ThermalImage_getWidth(image.get());
    const int height = ACS_ThermalImage_getHeight(image.get());
    for (int32_t mode = ACS_DIST_TEMPERATURE_LINEAR; mode <= ACS_DIST_LCE; ++mode) {
      ACS_ThermalImage_setColorDistributionMode(image.get(), mode);
      RgbaImage out;
      render_view(image->data, image->view, image->isotherms, out);
      EXPECT_EQ(out.width, width) << file << " mode " << mode;
      EXPECT_EQ(out.height, height) << file << " mode " << mode;
    }
  }
}

}  // namespace
}  // namespace quarn::render
