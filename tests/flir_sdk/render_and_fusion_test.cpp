/*
 * Checks how ThermalImage drives the engine's colorizer, renderer, palette and fusion calls, with
 * fakes behind the function table. A test shapes the answers through fields of fake(), calls the
 * image and then reads back the logged names, arguments and counts. The image makes its colorizer
 * on first need, keeps it and releases it on close, which is why the order of calls and the number
 * of allocations matter. Error tests compare the message, or its start, because it has to name the
 * step that failed.
 */
#include <gtest/gtest.h>

#include "fake_sdk.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::FakeSdkScope;

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() { testing::install_render_fakes(); }
  // Members are built before the constructor body runs, so the scope exists by the time the render
  // fakes are installed.
  FakeSdkScope scope_;
};

TEST_F(RenderTest, FirstAutoScaleOffMakesTheColorizerThenTurnsItOff) {
  ThermalImage image("/x.jpg");
  // Drops the calls made while opening, so the list below holds only what set_auto_scale causes.
  fake().calls.clear();
  image.set_auto_scale(false);
  EXPECT_EQ(fake().calls,
            (std::vector<std::string>{"ACS_ImageColorizer_alloc", "ACS_ImageColorizer_asColorizer",
                                      "ACS_Colorizer_asRenderer", "ACS_Renderer_setOutputColorSpace",
                                      "ACS_Colorizer_setAutoScale", "ACS_Colorizer_setAutoScale"}));
  // Setting up the colorizer turns auto scale on first, and only then is the caller's choice
  // applied; hence two calls for one request.
  EXPECT_EQ(fake().auto_scale_calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(fake().int_args["colorSpace"], std::vector<int64_t>{4});
  image.set_auto_scale(true);
  EXPECT_EQ(fake().count("ACS_ImageColorizer_alloc"), 1u) << "the colorizer is made once";
}

TEST_F(RenderTest, ScaleRangePassesUnitZeroWhateverTheImageUnit) {
  ThermalImage image("/x.jpg");
  image.set_temperature_unit(TemperatureUnit::FAHRENHEIT);
  // The image is in Fahrenheit, yet 20 and 35 must arrive as they are, with unit 0.
  image.set_scale_range(20.0, 35.0);
  ASSERT_EQ(fake().scale_set.size(), 2u);
  EXPECT_EQ(fake().scale_set[0].value, 20.0);
  EXPECT_EQ(fake().scale_set[0].unit, 0);
  EXPECT_EQ(fake().scale_set[1].value, 35.0);
  EXPECT_EQ(fake().scale_set[1].state, 1);
  // Making the colorizer turned auto scale on, so setting a range has to end with it off.
  EXPECT_EQ(fake().auto_scale_calls.back(), false);
}

TEST_F(RenderTest, ScaleRangeReadsAndMissingScale) {
  ThermalImage image("/x.jpg");
  EXPECT_EQ(image.get_scale_range(), (std::pair{18.5, 36.25}));
  // Without a scale object reading falls back to zeros, while setting raises an error, since the
  // range would otherwise be lost silently.
  fake().scale_view = false;
  EXPECT_EQ(image.get_scale_range(), (std::pair{0.0, 0.0}));
  try {
    image.set_scale_range(1, 2);
    // Reached only if nothing was thrown; without it a missing error would pass unnoticed.
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "getScale returned NULL");
  }
}

TEST_F(RenderTest, PaletteNameFreesThePaletteAndFallsBackToUnknown) {
  ThermalImage image("/x.jpg");
  EXPECT_EQ(image.get_palette_name(), "iron");
  // The palette exists but has no name, so it still has to be freed, which makes the second free
  // counted below.
  fake().palette_name.reset();
  EXPECT_EQ(image.get_palette_name(), "unknown");
  EXPECT_EQ(fake().count("ACS_Palette_free"), 2u);
  // Now there is no palette at all, so the count of frees must stay at 2.
  fake().palette_object = false;
  EXPECT_EQ(image.get_palette_name(), "unknown");
  EXPECT_EQ(fake().count("ACS_Palette_free"), 2u);
}

TEST_F(RenderTest, PaddedRowsAreCutToTheirPixels) {
  fake().picture_width = 640;
  fake().picture_height = 2;
  // 640 pixels of 4 bytes take 2560 bytes, which leaves 8 bytes of padding in each row.
  fake().picture_stride = 2568;
  fake().picture_bytes.assign(2568 * 2, 0);
  // Fills row 0 with 1, row 1 with 2 and the padding with 0xEE, so a byte copied from the wrong
  // place is recognisable.
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 2568; ++i)
      fake().picture_bytes[r * 2568 + i] = i < 2560 ? static_cast<uint8_t>(r + 1) : 0xEE;
  ThermalImage image("/x.jpg");
  const RgbaImage raw = image.render_to_buffer();
  EXPECT_EQ(raw.stride, 2568);
  EXPECT_EQ(raw.bytes.size(), 2568u * 2);
  const RgbaImage picture = image.render_to_picture();
  EXPECT_EQ(picture.stride, 2560);
  ASSERT_EQ(picture.bytes.size(), 2560u * 2);
  // The last byte of row 0 and the first of row 1 must now be neighbours.
  EXPECT_EQ(picture.bytes[2559], 1);
  EXPECT_EQ(picture.bytes[2560], 2);
  EXPECT_EQ(std::count(picture.bytes.begin(), picture.bytes.end(), 0xEE), 0);
  EXPECT_EQ(fake().count("ACS_Renderer_update"), 2u);
}

TEST_F(RenderTest, RendererWithoutPictureRaises) {
  sdk().ACS_Renderer_getImage = [](ACS_Renderer*) -> const ACS_ImageBuffer* { return nullptr; };
  ThermalImage image("/x.jpg");
  EXPECT_THROW(image.render_to_picture(), FLIRSDKError);
}

TEST_F(RenderTest, ColorizerSetUpFailuresNameTheStep) {
  // Fails after the colorizer was allocated, which leaves a half-made object for close to release.
  sdk().ACS_Colorizer_asRenderer = [](ACS_Colorizer*) -> ACS_Renderer* { return nullptr; };
  ThermalImage image("/x.jpg");
  try {
    image.render_to_buffer();
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Colorizer_asRenderer returned NULL");
  }
  image.close();
  EXPECT_EQ(fake().count("ACS_ImageColorizer_free"), 1u) << "a half-made colorizer is still released";
}

struct PipCase {
  int32_t width, height;
  ACS_Rectangle stored;
  // Empty when the stored area is valid and must be left alone.
  std::optional<ACS_Rectangle> replacement;
};

class PictureInPicture : public RenderTest, public ::testing::WithParamInterface<PipCase> {};

TEST_P(PictureInPicture, InvalidStoredAreaIsReplacedByTheCentredQuarter) {
  const PipCase& c = GetParam();
  fake().width = c.width;
  fake().height = c.height;
  fake().pip_area = c.stored;
  ThermalImage image("/x.jpg");
  image.set_fusion_mode(FusionMode::PICTURE_IN_PICTURE);
  if (c.replacement) {
    ASSERT_EQ(fake().pip_set.size(), 1u);
    const ACS_Rectangle& r = fake().pip_set[0];
    EXPECT_EQ((std::array{r.x, r.y, r.width, r.height}),
              (std::array{c.replacement->x, c.replacement->y, c.replacement->width, c.replacement->height}));
    // The area has to be in place before the mode that uses it is switched on.
    EXPECT_LT(fake().index_of("ACS_Fusion_setPictureInPicture"), fake().index_of("ACS_Fusion_setFusionMode"));
  } else {
    EXPECT_TRUE(fake().pip_set.empty());
  }
  EXPECT_EQ(fake().int_args["fusionMode"], std::vector<int64_t>{5});
}

// The replacement is half of each side, offset by a quarter, in whole numbers: 161 x 121 gives 161
// / 4 = 40, 121 / 4 = 30, 161 / 2 = 80 and 121 / 2 = 60. An area from 500 with width 200 ends at
// 700, past 640, and is replaced; one from 440 ends exactly at 640 and stays. A negative origin
// alone does not make an area invalid.
INSTANTIATE_TEST_SUITE_P(
    Areas, PictureInPicture,
    ::testing::Values(PipCase{640, 480, {0, 0, 0, 0}, ACS_Rectangle{160, 120, 320, 240}},
                      PipCase{161, 121, {0, 0, 0, 0}, ACS_Rectangle{40, 30, 80, 60}},
                      PipCase{640, 480, {500, 10, 200, 100}, ACS_Rectangle{160, 120, 320, 240}},
                      PipCase{640, 480, {440, 10, 200, 100}, std::nullopt},
                      PipCase{640, 480, {-5, -5, 100, 100}, std::nullopt}));

TEST_F(RenderTest, OtherModesLeaveTheAreaAndNameTheModeInErrors) {
  ThermalImage image("/x.jpg");
  fake().failing_function = "ACS_Fusion_setFusionMode";
  try {
    image.set_fusion_mode(FusionMode::MSX);
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("setFusionMode(MSX): ", 0), 0u) << e.what();
  }
  // The stored area is looked after only for picture in picture, so MSX must not touch it.
  EXPECT_TRUE(fake().pip_set.empty());
}

TEST_F(RenderTest, NoFusionData) {
  fake().fusion_view = false;
  ThermalImage image("/x.jpg");
  try {
    image.set_fusion_mode(FusionMode::MSX);
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "No fusion data available for this image");
  }
  EXPECT_FALSE(image.has_visual_image());
  // Compares the two counts with each other, so it holds however many buffers were used, even
  // none.
  EXPECT_EQ(fake().count("ACS_ImageBuffer_alloc"), fake().count("ACS_ImageBuffer_free"));
}

TEST_F(RenderTest, VisualImageNeedsBothSidesPositive) {
  ThermalImage image("/x.jpg");
  fake().failing_function = "ACS_Fusion_getVisualData";
  // Both sides are positive, so the false expected below can come only from the exception.
  fake().visual_width = fake().visual_height = 8;
  sdk().ACS_Fusion_getVisualData = [](const ACS_Fusion*, ACS_ImageBuffer*) { throw FLIRSDKError("lacking"); };
  EXPECT_FALSE(image.has_visual_image()) << "errors on the way give false";
  // Puts the fake functions back, since getVisualData was replaced by one that throws.
  testing::install_render_fakes();
  fake().visual_width = 2048;
  // One side at zero must be enough for a false answer, whatever the other holds.
  fake().visual_height = 0;
  EXPECT_FALSE(image.has_visual_image());
  fake().visual_height = 1536;
  EXPECT_TRUE(image.has_visual_image());
  EXPECT_EQ(fake().count("ACS_ImageBuffer_alloc"), fake().count("ACS_ImageBuffer_free"));
}

}  // namespace
}  // namespace flir_sdk
