// Where the thermal image lies in the rendered picture, for every fusion mode
// and rotation: the viewer maps the pointer and the shapes through it.
#include <gtest/gtest.h>

#include <memory>

#include "atlas_c_sdk.h"
#include "render_test_support.h"

namespace quarn::render {
namespace {

using ImagePtr = std::unique_ptr<ACS_ThermalImage, decltype(&ACS_ThermalImage_free)>;
using ColorizerPtr = std::unique_ptr<ACS_ImageColorizer, decltype(&ACS_ImageColorizer_free)>;

// 40 x 30 thermal image over a 200 x 150 photo; Real2IR 2 and an offset of
// (+20, -10) put the IR field at 70, 27.5 .. 170, 102.5.
ImagePtr image_with_shifted_field() {
  RgbaImage photo;
  photo.resize(200, 150);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) photo.at(x, y) = pack_rgba(Rgb8{20, 40, static_cast<uint8_t>(x)});
  }
  test::ImageOptions options;
  options.visual = test::encode_jpeg(photo);
  // The field is the photo's size divided by 2, so 100 x 75. Centred it would start at (50, 37.5),
  // and the offset moves that to (70, 27.5).
  options.pip = test::pip_record(2.0f, 20, -10, 10, 29, 5, 24);
  ImagePtr image(ACS_ThermalImage_alloc(), ACS_ThermalImage_free);
  // The image data is put straight into the handle, so no file has to be written and opened.
  image->data = test::make_image(40, 30, test::ramp(40, 30, 18000, 30), options);
  return image;
}

std::pair<int, int> rendered_size(ACS_ThermalImage* image) {
  // The colorizer is new on each call and is freed on return, so the size is passed back as plain
  // numbers and not as a buffer.
  ColorizerPtr colorizer(ACS_ImageColorizer_alloc(image), ACS_ImageColorizer_free);
  auto* renderer = ACS_Colorizer_asRenderer(ACS_ImageColorizer_asColorizer(colorizer.get()));
  // The update has to come before the picture is fetched, as it does the rendering for the fusion
  // mode now set.
  ACS_Renderer_update(renderer);
  const ACS_ImageBuffer* buffer = ACS_Renderer_getImage(renderer);
  // A size of 0 x 0 matches none of the expected pictures, so a missing buffer fails the
  // comparison and is not dereferenced.
  if (buffer == nullptr) return {0, 0};
  return {ACS_ImageBuffer_getWidth(buffer), ACS_ImageBuffer_getHeight(buffer)};
}

TEST(InfraredArea, EveryFusionModeGivesTheFieldsPlaceInItsPicture) {
  struct Case {
    int32_t mode;
    ACS_InfraredArea area;
    std::pair<int, int> picture;
  };
  // Three layouts occur. Thermal only gives the 40 x 30 image itself. The photo modes keep the
  // whole photo, with the field at its offset. The remaining modes crop the picture to the field,
  // so the area starts at 0, 0 and fills the 100 x 75 picture.
  const Case cases[] = {
      {ACS_FUSION_THERMAL_ONLY, {0, 0, 40, 30}, {40, 30}},
      {ACS_FUSION_VISUAL_ONLY, {70, 27.5, 100, 75}, {200, 150}},
      {ACS_FUSION_PICTURE_IN_PICTURE, {70, 27.5, 100, 75}, {200, 150}},
      {ACS_FUSION_MSX, {0, 0, 100, 75}, {100, 75}},
      {ACS_FUSION_BLENDING, {0, 0, 100, 75}, {100, 75}},
      {ACS_FUSION_THERMAL_FUSION, {0, 0, 100, 75}, {100, 75}},
      {ACS_FUSION_COLOR_NIGHT_VISION, {0, 0, 100, 75}, {100, 75}},
  };
  auto image = image_with_shifted_field();
  ACS_Fusion* fusion = ACS_ThermalImage_getFusion(image.get());
  ASSERT_NE(fusion, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ACS_Fusion_setFusionMode(fusion, c.mode);
    EXPECT_EQ(rendered_size(image.get()), c.picture);
    const ACS_InfraredArea area = ACS_ThermalImage_getInfraredArea(image.get());
    ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    EXPECT_DOUBLE_EQ(area.x, c.area.x);
    EXPECT_DOUBLE_EQ(area.y, c.area.y);
    EXPECT_DOUBLE_EQ(area.width, c.area.width);
    EXPECT_DOUBLE_EQ(area.height, c.area.height);
  }
}

TEST(InfraredArea, TurnsWithThePicture) {
  auto image = image_with_shifted_field();
  // In this mode the field has a different margin on each side: 70 left, 30 right, 27.5 above and
  // 47.5 below. A turn the wrong way therefore cannot give the expected numbers.
  ACS_Fusion_setFusionMode(ACS_ThermalImage_getFusion(image.get()), ACS_FUSION_VISUAL_ONLY);
  struct Case {
    int32_t rotation;
    ACS_InfraredArea area;  // in the turned 200 x 150 (or 150 x 200) picture
  };
  // One step is a quarter turn clockwise: the new x is the old lower margin, 150 - 27.5 - 75 =
  // 47.5, and the new y is the old x, 70. Two steps give the right and lower margins, 30 and 47.5.
  // For odd steps width and height change places.
  const Case cases[] = {
      {0, {70, 27.5, 100, 75}},
      {1, {47.5, 70, 75, 100}},
      {2, {30, 47.5, 100, 75}},
      {3, {27.5, 30, 75, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    // The rotation is set, not added to the one before, so each row counts from the unturned
    // picture.
    ACS_ThermalImage_setRotationAngle(image.get(), c.rotation);
    // No rendering comes before this call: the area is worked out without a finished picture.
    const ACS_InfraredArea area = ACS_ThermalImage_getInfraredArea(image.get());
    EXPECT_DOUBLE_EQ(area.x, c.area.x);
    EXPECT_DOUBLE_EQ(area.y, c.area.y);
    EXPECT_DOUBLE_EQ(area.width, c.area.width);
    EXPECT_DOUBLE_EQ(area.height, c.area.height);
  }
}

TEST(InfraredArea, UnopenedImageIsAnError) {
  ImagePtr image(ACS_ThermalImage_alloc(), ACS_ThermalImage_free);
  ACS_ThermalImage_getInfraredArea(image.get());
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NO_DATA);
  ACS_ThermalImage_getInfraredArea(nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
}

}  // namespace
}  // namespace quarn::render
