// Fusion through the C interface: a synthetic image with a visual photo and
// an alignment record, and the real samples that carry a photo.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "atlas_c_sdk.h"
#include "render_test_support.h"

namespace quarn::render {
namespace {

using ImagePtr = std::unique_ptr<ACS_ThermalImage, decltype(&ACS_ThermalImage_free)>;
using ColorizerPtr = std::unique_ptr<ACS_ImageColorizer, decltype(&ACS_ImageColorizer_free)>;
using BufferPtr = std::unique_ptr<ACS_ImageBuffer, decltype(&ACS_ImageBuffer_free)>;

// 40 x 30 thermal image over a 200 x 150 photo; the IR field is the centred
// 100 x 75 rectangle (Real2IR 2) and the stored inset is IR 10..29 x 5..24.
ImagePtr image_with_photo() {
  RgbaImage photo;
  photo.resize(200, 150);
  for (int y = 0; y < 150; ++y) {
    // Blue rises with x from 100 to 199, while red and green stay fixed. A sampled blue value
    // therefore tells which photo column it came from, and blue is larger than red everywhere.
    for (int x = 0; x < 200; ++x) photo.at(x, y) = pack_rgba(Rgb8{20, 40, static_cast<uint8_t>(100 + x / 2)});
  }
  test::ImageOptions options;
  options.stored_level_span = {{18604, 1304}};
  // JPEG is lossy, so tests that compare photo colours after decoding need a tolerance.
  options.visual = test::encode_jpeg(photo);
  // The last four numbers are first and last column, then first and last row. The ends are
  // inclusive, so the inset is 29 - 10 + 1 = 20 columns by 24 - 5 + 1 = 20 rows.
  options.pip = test::pip_record(2.0f, 0, 0, 10, 29, 5, 24);
  ImagePtr image(ACS_ThermalImage_alloc(), ACS_ThermalImage_free);
  // Puts the synthetic data straight into the handle, so no file is opened.
  image->data = test::make_image(40, 30, test::ramp(40, 30, 18000, 30), options);
  return image;
}

// Renders with a new colorizer each time, so the size reflects the current settings of the image
// and nothing from an earlier rendering.
std::pair<int, int> rendered_size(ACS_ThermalImage* image) {
  ColorizerPtr colorizer(ACS_ImageColorizer_alloc(image), ACS_ImageColorizer_free);
  // The renderer is reached through the colorizer and is not freed here; freeing the colorizer at
  // the end of the function is the only clean-up.
  auto* renderer = ACS_Colorizer_asRenderer(ACS_ImageColorizer_asColorizer(colorizer.get()));
  // The picture is produced by this call, so it has to come before ACS_Renderer_getImage.
  ACS_Renderer_update(renderer);
  EXPECT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  const ACS_ImageBuffer* buffer = ACS_Renderer_getImage(renderer);
  // The error check above does not stop the function. Returning 0 x 0 makes the caller's size
  // comparison fail instead of reading through a null pointer.
  if (buffer == nullptr) return {0, 0};
  return {ACS_ImageBuffer_getWidth(buffer), ACS_ImageBuffer_getHeight(buffer)};
}

std::pair<int, int> visual_size(ACS_Fusion* fusion) {
  // Here the caller allocates the buffer and the library fills it, whereas the renderer hands out
  // a buffer that the caller does not free.
  BufferPtr buffer(ACS_ImageBuffer_alloc(), ACS_ImageBuffer_free);
  ACS_Fusion_getVisualData(fusion, buffer.get());
  EXPECT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  EXPECT_EQ(ACS_ImageBuffer_getColorSpace(buffer.get()), ACS_COLOR_SPACE_RGBA);
  // Four bytes per pixel and no padding at the end of a row.
  EXPECT_EQ(ACS_ImageBuffer_getStride(buffer.get()), 4 * ACS_ImageBuffer_getWidth(buffer.get()));
  return {ACS_ImageBuffer_getWidth(buffer.get()), ACS_ImageBuffer_getHeight(buffer.get())};
}

TEST(FusionApi, ImageWithoutPhotoHasNoFusion) {
  ImagePtr image(ACS_ThermalImage_alloc(), ACS_ThermalImage_free);
  image->data = test::make_image(4, 4, test::ramp(4, 4, 18000, 10));
  // An image without a photo is a normal case: the result is null but the error code stays 0.
  EXPECT_EQ(ACS_ThermalImage_getFusion(image.get()), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  // A null image gives the same null result, so the error code is what tells the two cases apart.
  EXPECT_EQ(ACS_ThermalImage_getFusion(nullptr), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
  // A setter returns nothing, which leaves the error code as the way to notice a bad handle.
  ACS_Fusion_setFusionMode(nullptr, ACS_FUSION_MSX);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
}

TEST(FusionApi, OutputSizeFollowsTheMode) {
  auto image = image_with_photo();
  ACS_Fusion* fusion = ACS_ThermalImage_getFusion(image.get());
  ASSERT_NE(fusion, nullptr);
  EXPECT_EQ(visual_size(fusion), std::make_pair(200, 150));
  // Having a photo does not change the starting mode: until a mode is set, the output is the
  // thermal picture at its own 40 x 30.
  EXPECT_EQ(ACS_Fusion_getCurrentFusionMode(fusion), ACS_FUSION_THERMAL_ONLY);
  EXPECT_EQ(rendered_size(image.get()), std::make_pair(40, 30));
  struct Case {
    int32_t mode;
    std::pair<int, int> size;
  };
  // Visual-only and picture in picture show the whole photo, 200 x 150. The other four modes cover
  // only the IR field, which is 200 / 2 by 150 / 2 = 100 x 75.
  for (const auto& c :
       {Case{ACS_FUSION_VISUAL_ONLY, {200, 150}}, Case{ACS_FUSION_PICTURE_IN_PICTURE, {200, 150}},
        Case{ACS_FUSION_MSX, {100, 75}}, Case{ACS_FUSION_BLENDING, {100, 75}},
        Case{ACS_FUSION_THERMAL_FUSION, {100, 75}}, Case{ACS_FUSION_COLOR_NIGHT_VISION, {100, 75}}}) {
    ACS_Fusion_setFusionMode(fusion, c.mode);
    ASSERT_EQ(ACS_getLastErrorCode(), 0);
    EXPECT_EQ(ACS_Fusion_getCurrentFusionMode(fusion), c.mode);
    EXPECT_EQ(rendered_size(image.get()), c.size) << "mode " << c.mode;
  }
  // The mode is still the last one of the loop, with an output of 100 x 75. Code 3 is a quarter
  // turn, so width and height change places.
  ACS_ThermalImage_setRotationAngle(image.get(), 3);
  EXPECT_EQ(rendered_size(image.get()), std::make_pair(75, 100));
}

TEST(FusionApi, SettingsRoundTripAndAreChecked) {
  auto image = image_with_photo();
  ACS_Fusion* fusion = ACS_ThermalImage_getFusion(image.get());
  ASSERT_NE(fusion, nullptr);
  // The stored inset, inclusive end coordinates.
  const auto stored = ACS_Fusion_getPictureInPicture(fusion);
  EXPECT_EQ(stored.area.x, 10);
  EXPECT_EQ(stored.area.y, 5);
  EXPECT_EQ(stored.area.width, 20);
  EXPECT_EQ(stored.area.height, 20);

  // Differs from the stored inset in y, height and colour mode, so reading back the stored record
  // would not satisfy the checks below.
  ACS_Fusion_setPictureInPicture(fusion,
                                 ACS_Fusion_PipSettings{{10, 7, 20, 15}, ACS_COLOR_MODE_BLACK_AND_WHITE});
  const auto set = ACS_Fusion_getPictureInPicture(fusion);
  EXPECT_EQ(set.area.y, 7);
  EXPECT_EQ(set.area.height, 15);
  EXPECT_EQ(set.colorMode, ACS_COLOR_MODE_BLACK_AND_WHITE);

  // Also the reference value for the end of the test, where the rejected calls must have left it
  // alone.
  ACS_Fusion_setMsx(fusion, ACS_Fusion_MsxSettings{75.0});
  EXPECT_EQ(ACS_Fusion_getMsx(fusion).alpha, 75.0);

  // One call that must be refused, with the error code it should leave and a label for the failure
  // message.
  struct Bad {
    const char* what;
    std::function<void()> call;
    int32_t code;
  };
  // Unknown codes and a negative size are invalid arguments, while a number beyond its allowed
  // range is out of range. Each entry has one bad value only, for example level 0.5 with colour
  // mode 2, so the code can be traced to that value.
  const Bad bad[] = {
      {"mode 7", [&] { ACS_Fusion_setFusionMode(fusion, 7); }, ACS_ERR_INVALID_ARGUMENT},
      {"msx 150", [&] { ACS_Fusion_setMsx(fusion, ACS_Fusion_MsxSettings{150.0}); }, ACS_ERR_OUT_OF_RANGE},
      {"blend 1.5",
       [&] {
         ACS_Fusion_setBlending(fusion, ACS_Fusion_BlendingSettings{1.5, 0});
       },
       ACS_ERR_OUT_OF_RANGE},
      {"blend colour",
       [&] {
         ACS_Fusion_setBlending(fusion, ACS_Fusion_BlendingSettings{0.5, 2});
       },
       ACS_ERR_INVALID_ARGUMENT},
      {"visual colour", [&] { ACS_Fusion_setVisualOnly(fusion, ACS_Fusion_VisualOnlySettings{3}); },
       ACS_ERR_INVALID_ARGUMENT},
      {"pip size",
       [&] {
         ACS_Fusion_setPictureInPicture(fusion, ACS_Fusion_PipSettings{{0, 0, -1, 5}, 0});
       },
       ACS_ERR_INVALID_ARGUMENT},
  };
  for (const auto& b : bad) {
    b.call();
    EXPECT_EQ(ACS_getLastErrorCode(), b.code) << b.what;
  }
  // A refused call must not change anything: alpha is still the 75 set above and the mode is still
  // the initial one.
  EXPECT_EQ(ACS_Fusion_getMsx(fusion).alpha, 75.0);
  EXPECT_EQ(ACS_Fusion_getCurrentFusionMode(fusion), ACS_FUSION_THERMAL_ONLY);
}

TEST(FusionApi, BlendingEndsAreThermalAndVisual) {
  auto image = image_with_photo();
  ACS_Fusion* fusion = ACS_ThermalImage_getFusion(image.get());
  // This colorizer lives through the whole test, so each update has to pick up the fusion settings
  // changed since the last one.
  ColorizerPtr colorizer(ACS_ImageColorizer_alloc(image.get()), ACS_ImageColorizer_free);
  auto* renderer = ACS_Colorizer_asRenderer(ACS_ImageColorizer_asColorizer(colorizer.get()));
  const auto centre_pixel = [&] {
    ACS_Renderer_update(renderer);
    const ACS_ImageBuffer* b = ACS_Renderer_getImage(renderer);
    // Row offset plus column offset in bytes. For the 100 x 75 output this is row 37 and column
    // 50, with 4 bytes per pixel.
    const uint8_t* p = ACS_ImageBuffer_getData(b) +
                       (ACS_ImageBuffer_getHeight(b) / 2) * ACS_ImageBuffer_getStride(b) +
                       (ACS_ImageBuffer_getWidth(b) / 2) * 4;
    // Returns copies of red, green and blue, because the next update may replace the buffer
    // contents. Alpha is left out.
    return std::vector<int>{p[0], p[1], p[2]};
  };
  ACS_Fusion_setFusionMode(fusion, ACS_FUSION_BLENDING);
  ACS_Fusion_setBlending(fusion, ACS_Fusion_BlendingSettings{0.0, ACS_COLOR_MODE_COLOR});
  const auto visual = centre_pixel();
  // The field starts at photo column 50, so output column 50 shows photo column 100, where blue is
  // 100 + 100 / 2 = 150.
  EXPECT_NEAR(visual[2], 150, 6);  // the photo's blue at x = 100
  ACS_Fusion_setBlending(fusion, ACS_Fusion_BlendingSettings{1.0, ACS_COLOR_MODE_COLOR});
  const auto thermal = centre_pixel();
  // MSX without detail is the thermal picture resampled over the same field.
  ACS_Fusion_setFusionMode(fusion, ACS_FUSION_MSX);
  ACS_Fusion_setMsx(fusion, ACS_Fusion_MsxSettings{0.0});
  // An exact comparison: blending at level 1 and MSX at alpha 0 must give the same resampled
  // thermal pixel, without a tolerance.
  EXPECT_EQ(thermal, centre_pixel());
  EXPECT_GT(thermal[0], thermal[2]);  // the thermal colours, not the blue photo
}

// --- Real samples -----------------------------------------------------------

ImagePtr open_sample(const char* name) {
  // Without a samples folder the returned handle is null. The tests below check the folder first
  // and skip, so they do not get that far with a null image.
  const char* dir = test::samples_dir();
  if (dir == nullptr) return ImagePtr(nullptr, ACS_ThermalImage_free);
  ImagePtr image(ACS_ThermalImage_alloc(), ACS_ThermalImage_free);
  // The temporary path lives until the end of this statement, so the pointer from c_str() stays
  // valid during the call.
  ACS_ThermalImage_openFromFile(image.get(), (std::filesystem::path(dir) / name).c_str());
  EXPECT_EQ(ACS_getLastErrorCode(), 0) << name << ": " << ACS_getLastErrorMessage();
  return image;
}

TEST(FusionSamples, PhotosDecodeAndFuseAtTheIrFieldSize) {
  // Skipped rather than failed, so the suite can run on a machine without the sample files.
  if (test::samples_dir() == nullptr) GTEST_SKIP() << "samples folder missing: QUARN_SAMPLES_DIR is not set";
  // What is expected of one sample: photo size, IR field size and the stored inset in IR pixels.
  struct Case {
    const char* file;
    std::pair<int, int> photo;
    std::pair<int, int> field;  // photo size / Real2IR
    ACS_Rectangle inset;
  };
  // The field sizes are rounded to whole pixels. For the E40 sample, whose Real2IR is about 2.385,
  // 2048 / 2.385 = 858.6 becomes 859 and 1536 / 2.385 = 643.9 becomes 644.
  const Case cases[] = {
      {"e40_FLIR8565.jpg", {2048, 1536}, {859, 644}, {36, 27, 88, 66}},
      {"t640_FLIR_T640.jpg", {2592, 1944}, {741, 556}, {160, 120, 320, 240}},
      {"flirone_flir_example.jpg", {480, 640}, {342, 456}, {0, 0, 240, 320}},
      {"c5_FLIR0356.jpg", {640, 480}, {432, 324}, {0, 0, 160, 120}},
      {"b60_FLIR_B60.jpg", {480, 480}, {279, 279}, {36, 36, 107, 107}},  // the PNG photo
  };
  for (const auto& c : cases) {
    // Adds the file name to each failure message inside this round of the loop, including those
    // from the helper functions.
    SCOPED_TRACE(c.file);
    auto image = open_sample(c.file);
    ACS_Fusion* fusion = ACS_ThermalImage_getFusion(image.get());
    // Stops the test here, since the calls below need a valid fusion handle.
    ASSERT_NE(fusion, nullptr);
    EXPECT_EQ(visual_size(fusion), c.photo);
    const auto pip = ACS_Fusion_getPictureInPicture(fusion);
    EXPECT_EQ(pip.area.x, c.inset.x);
    EXPECT_EQ(pip.area.y, c.inset.y);
    EXPECT_EQ(pip.area.width, c.inset.width);
    EXPECT_EQ(pip.area.height, c.inset.height);
    ACS_Fusion_setFusionMode(fusion, ACS_FUSION_MSX);
    EXPECT_EQ(rendered_size(image.get()), c.field);
    // Switches the mode on the same image, so the output must grow from the IR field back to the
    // full photo size.
    ACS_Fusion_setFusionMode(fusion, ACS_FUSION_PICTURE_IN_PICTURE);
    EXPECT_EQ(rendered_size(image.get()), c.photo);
  }
}

TEST(FusionSamples, FilesWithoutPhotoHaveNoFusion) {
  if (test::samples_dir() == nullptr) GTEST_SKIP() << "samples folder missing: QUARN_SAMPLES_DIR is not set";
  for (const char* file : {"sc660_IR_2412.jpg", "xt2_DJI_XT2.jpg", "t420_frame_000000_le.fff"}) {
    auto image = open_sample(file);
    // A failed check here does not end the loop, so the remaining files are still tested.
    EXPECT_EQ(ACS_ThermalImage_getFusion(image.get()), nullptr) << file;
  }
}

}  // namespace
}  // namespace quarn::render
