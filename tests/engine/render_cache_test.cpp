// Render caches follow the image's generation, not a sample of its pixels:
// frames or images that agree at every sampled pixel (the old key read
// 4,096 of them) but differ elsewhere never reuse a stale histogram, span or
// photo.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/render_codes.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"
#include "image/view_renderer.h"
#include "render/palette_presets.h"
#include "render/view_fusion.h"
#include "render/view_span.h"
#include "render_test_support.h"

namespace quarn::render {
namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 100;  // 10,000 pixels: the old key read every other one

std::vector<uint16_t> background() {
  return test::ramp(kWidth, kHeight, 18000, 10);
}

// Differs from background() only at one odd index, which the sampling missed.
std::vector<uint16_t> with_hot_pixel() {
  auto raw = background();
  raw[5001] = 30000;
  return raw;
}

TEST(RenderCache, ANewFrameInTheSameBufferIsNotAStaleHistogram) {
  ImageData data = test::make_image(kWidth, kHeight, background());
  ViewSettings view;
  const uint16_t before = view.colorizer.histogram(thermal_frame(data)).max_present;
  EXPECT_EQ(before, 18000 + 99 * 10);
  const uint16_t* buffer = data.raw().data();
  const uint64_t generation = data.generation();

  data.replace_raw(with_hot_pixel());    // a sequence's next frame
  EXPECT_EQ(data.raw().data(), buffer);  // same memory, same size
  EXPECT_NE(data.generation(), generation);
  EXPECT_EQ(view.colorizer.histogram(thermal_frame(data)).max_present, 30000);
  // The automatic span and the statistics follow too.
  view.scale.automatic = true;
  EXPECT_EQ(rendering_span(data, view).raw_high, 30000);
  EXPECT_EQ(data.raw_histogram()[30000 - data.raw_histogram_first()], 1u);
}

TEST(RenderCache, AnotherImageInTheSameHandleIsNotAStaleHistogram) {
  // A, then B, then A' (A with one unsampled pixel changed) without rendering
  // B: A' may land in A's freed memory, and the old key then matched.
  auto image = std::make_unique<ACS_ThermalImage_>();
  image->data = test::make_image(kWidth, kHeight, background());
  image->view.scale.automatic = true;
  RgbaImage out;
  render_view(image->data, image->view, image->isotherms, out);
  image->data = test::make_image(kWidth, kHeight, test::ramp(kWidth, kHeight, 17000, 5));
  image->data = test::make_image(kWidth, kHeight, with_hot_pixel());
  render_view(image->data, image->view, image->isotherms, out);
  EXPECT_EQ(image->view.colorizer.histogram(thermal_frame(image->data)).max_present, 30000);
  EXPECT_EQ(rendering_span(image->data, image->view).raw_high, 30000);
}

TEST(RenderCache, GenerationsAreUniquePerLoadAndKeptByCopies) {
  const ImageData a = test::make_image(4, 4, std::vector<uint16_t>(16, 18000));
  const ImageData b = test::make_image(4, 4, std::vector<uint16_t>(16, 18000));
  EXPECT_NE(a.generation(), 0u);
  EXPECT_NE(a.generation(), b.generation());
  EXPECT_NE(ImageData::blank(4, 4).generation(), ImageData::blank(4, 4).generation());
  const ImageData copy = a;  // same content: caches may be shared
  EXPECT_EQ(copy.generation(), a.generation());
  ImageData frame = a;
  EXPECT_THROW(frame.replace_raw(std::vector<uint16_t>(15, 1)), EngineError);
  EXPECT_EQ(frame.generation(), a.generation());
}

TEST(RenderCache, AFrameWithoutGenerationIsNeverCached) {
  std::vector<uint16_t> raw = background();
  const ImageData tables = test::make_image(1, 1, {18000});
  const auto& table = tables.temperature_table();
  ThermalColorizer colorizer;
  const ThermalFrame frame{raw, kWidth, kHeight, table, 1};  // generation 0
  EXPECT_EQ(colorizer.histogram(frame).max_present, 18000 + 99 * 10);
  raw[5001] = 30000;
  EXPECT_EQ(colorizer.histogram(frame).max_present, 30000);
}

RgbaImage filled(int width, int height, Rgb8 colour) {
  RgbaImage image;
  image.resize(width, height);
  for (auto& pixel : image.pixels) pixel = pack_rgba(colour);
  return image;
}

TEST(RenderCache, PhotoAndMsxDetailFollowTheImage) {
  auto image = std::make_unique<ACS_ThermalImage_>();
  test::ImageOptions red;
  red.visual = test::encode_png(filled(80, 60, Rgb8{128, 128, 255}));  // stored as Y, Cb, Cr
  image->data = test::make_image(40, 30, test::ramp(40, 30, 18000, 30), red);
  image->view.fusion.mode = quarn::fusion_mode_from_code(ACS_FUSION_MSX);
  RgbaImage out;
  render_view(image->data, image->view, image->isotherms, out);
  const auto first_photo = image->view.visual.photo;
  ASSERT_NE(first_photo, nullptr);
  EXPECT_EQ(image->view.msx_detail.generation, image->data.generation());

  // Same size, same encoder, other colour: decoded afresh.
  test::ImageOptions other;
  other.visual = test::encode_png(filled(80, 60, Rgb8{128, 255, 128}));
  image->data = test::make_image(40, 30, test::ramp(40, 30, 18000, 30), other);
  render_view(image->data, image->view, image->isotherms, out);
  EXPECT_NE(image->view.visual.photo, first_photo);
  EXPECT_NE(visual_photo(image->data, image->view).pixels, first_photo->pixels);
  EXPECT_EQ(image->view.msx_detail.generation, image->data.generation());

  // Rendering again decodes nothing.
  const auto kept = image->view.visual.photo;
  render_view(image->data, image->view, image->isotherms, out);
  EXPECT_EQ(image->view.visual.photo, kept);
}

}  // namespace
}  // namespace quarn::render
