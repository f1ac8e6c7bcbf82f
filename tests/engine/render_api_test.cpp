// Palette, span, distribution, rotation and rendering through the C
// interface, on synthetic images.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "render_test_support.h"

namespace quarn::render {
namespace {

using ImagePtr = std::unique_ptr<ACS_ThermalImage, decltype(&ACS_ThermalImage_free)>;
using ColorizerPtr = std::unique_ptr<ACS_ImageColorizer, decltype(&ACS_ImageColorizer_free)>;

// Drives palette, scale, distribution mode, rotation and output colour space through C handles and
// checks the values read back or the pixels painted. Images are built in memory and placed
// straight into a handle. A colorizer is allocated for that handle, viewed as a renderer, updated,
// and its buffer copied into a Picture. Settings belong partly to the image and partly to the
// colorizer or renderer, and pixels follow a change only at the next update. Rejected arguments
// must set an error and leave the earlier setting in force.
constexpr uint16_t kLevel = 18604;  // SC660: the span 17952..19256 reads 22.93..30.18 C
// The span is the full width around the level: 18604 - 652 = 17952 and 18604 + 652 = 19256.
constexpr uint16_t kSpan = 1304;

// Fills the handle's data directly, with no file or parser involved; the handle owns the image
// from here on and frees it.
ImagePtr make_handle(ImageData data) {
  ImagePtr image(ACS_ThermalImage_alloc(), ACS_ThermalImage_free);
  image->data = std::move(data);
  return image;
}

// Row 0: below the span, span minimum, middle, span maximum; row 1 starts above it.
ImagePtr stored_span_image(bool with_palette = true) {
  test::ImageOptions options;
  options.stored_level_span = {{kLevel, kSpan}};
  if (with_palette) {
    // The ramp runs from 16 to 235, and the two extra colours, 170 and 50, differ from both ends,
    // so a pixel painted with one of them by mistake would stand out.
    options.palette =
        test::palette_record("Iron", "iron.pal", test::grey_ramp(224), {170, 128, 128}, {50, 128, 128});
  }
  std::vector<uint16_t> raw = {17000, 17952, 18604, 19256, 20000, 18000, 18100, 18200};
  return make_handle(test::make_image(4, 2, raw, options));
}

// Holds a copy of the pixels, so that a test can keep one picture while the same renderer produces
// the next.
struct Picture {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<uint8_t> bytes;
  // Rows are stride bytes apart: at stride 16, pixel (3, 1) starts at 16 + 3 * 4 = 28. The caller
  // must pass the bpp of the rendered colour space and stay inside the picture, as nothing is
  // checked here.
  std::vector<uint8_t> pixel(int x, int y, int bpp = 4) const {
    const auto at = bytes.begin() + y * stride + x * bpp;
    return std::vector<uint8_t>(at, at + bpp);
  }
};

Picture render(ACS_ImageColorizer* colorizer) {
  auto* renderer = ACS_Colorizer_asRenderer(ACS_ImageColorizer_asColorizer(colorizer));
  ACS_Renderer_update(renderer);
  // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value.
  EXPECT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  const ACS_ImageBuffer* buffer = ACS_Renderer_getImage(renderer);
  // Without a buffer the result has width 0 and no bytes, so a size check in the caller fails
  // cleanly.
  if (buffer == nullptr) return {};
  Picture picture{ACS_ImageBuffer_getWidth(buffer),
                  ACS_ImageBuffer_getHeight(buffer),
                  ACS_ImageBuffer_getStride(buffer),
                  {}};
  const uint8_t* data = ACS_ImageBuffer_getData(buffer);
  picture.bytes.assign(data, data + static_cast<size_t>(picture.stride) * picture.height);
  return picture;
}

// The colorizer keeps working on this image, so later changes to palette, unit or rotation reach
// its next render. Tests declare the image first, which means the colorizer is destroyed before
// it.
ColorizerPtr colorizer_for(ACS_ThermalImage* image) {
  return ColorizerPtr(ACS_ImageColorizer_alloc(image), ACS_ImageColorizer_free);
}

std::string palette_name(const ACS_ThermalImage* image) {
  ACS_Palette* palette = ACS_ThermalImage_getPalette(image);
  if (palette == nullptr) return "<none>";
  // The name has to be copied before the palette handle, which the caller owns, is freed.
  std::string name = ACS_Palette_getName(palette);
  ACS_Palette_free(palette);
  return name;
}

TEST(PaletteApi, StoredNameUntilAPresetIsChosen) {
  auto image = stored_span_image();
  EXPECT_EQ(palette_name(image.get()), "Iron");
  ACS_ThermalImage_setPalettePreset(image.get(), ACS_PALETTE_RAIN_HC);
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  EXPECT_EQ(palette_name(image.get()), "rainhc");

  // An unknown preset code must not disturb the choice already made.
  ACS_ThermalImage_setPalettePreset(image.get(), 14);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(palette_name(image.get()), "rainhc");

  auto plain = stored_span_image(false);
  // Having no palette is a normal state, null with error 0; only the error code tells it apart
  // from the null handle below.
  EXPECT_EQ(ACS_ThermalImage_getPalette(plain.get()), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  EXPECT_EQ(ACS_ThermalImage_getPalette(nullptr), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
}

TEST(PaletteApi, ColourTableOfThePaletteInForce) {
  auto image = stored_span_image();
  ACS_ThermalImage_setPalettePreset(image.get(), ACS_PALETTE_BLACKHOT);
  ACS_Palette* palette = ACS_ThermalImage_getPalette(image.get());
  ASSERT_NE(palette, nullptr);
  const size_t count = ACS_Palette_getColorCount(palette);
  // With fewer than two colours, index 0 and count - 1 would be the same entry and the comparison
  // below would mean nothing.
  ASSERT_GE(count, 2u);
  const ACS_Rgb coldest = ACS_Palette_getColor(palette, 0);
  const ACS_Rgb hottest = ACS_Palette_getColor(palette, count - 1);
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  EXPECT_GT(coldest.r + coldest.g + coldest.b, hottest.r + hottest.g + hottest.b) << "black hot";

  const ACS_Rgb past_end = ACS_Palette_getColor(palette, count);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);
  // Black is also a legitimate colour, so only the error code shows that the index was bad.
  EXPECT_EQ(past_end.r + past_end.g + past_end.b, 0);
  ACS_Palette_free(palette);
  EXPECT_EQ(ACS_Palette_getColorCount(nullptr), 0u);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
}

TEST(ScaleApi, ReportsTheStoredSpanInTheCurrentUnit) {
  auto image = stored_span_image();
  ACS_Scale* scale = ACS_ThermalImage_getScale(image.get());
  ASSERT_NE(scale, nullptr);
  EXPECT_NEAR(ACS_Scale_getScaleMin(scale).value, 22.932, 0.005);
  EXPECT_NEAR(ACS_Scale_getScaleMax(scale).value, 30.184, 0.005);
  EXPECT_EQ(ACS_Scale_getScaleMax(scale).state, 1);
  ACS_ThermalImage_setTemperatureUnit(image.get(), ACS_FAHRENHEIT);
  // The scale handle fetched before the unit change is read again: it is a live view and converts
  // on each read, here to about 73.28 F.
  EXPECT_NEAR(ACS_Scale_getScaleMin(scale).value, 22.932 * 1.8 + 32, 0.01);
  EXPECT_EQ(ACS_Scale_getScaleMin(scale).unit, ACS_FAHRENHEIT);
}

TEST(ScaleApi, NoStoredSpanReadsZeroUntilAutomaticOrFixed) {
  auto image = make_handle(test::make_image(4, 1, {17000, 18000, 19000, 20000}));
  ACS_Scale* scale = ACS_ThermalImage_getScale(image.get());
  // Zero alone is ambiguous, as it is also a real temperature; the state field of 0 marks it as
  // not set.
  EXPECT_EQ(ACS_Scale_getScaleMin(scale).value, 0.0);
  EXPECT_EQ(ACS_Scale_getScaleMax(scale).value, 0.0);
  EXPECT_EQ(ACS_Scale_getScaleMax(scale).state, 0);

  auto colorizer = colorizer_for(image.get());
  ACS_Colorizer* view = ACS_ImageColorizer_asColorizer(colorizer.get());
  ACS_Colorizer_setAutoScale(view, true);
  EXPECT_TRUE(ACS_Colorizer_getAutoScale(view));
  // With automatic scale the limits are the table entries of the smallest and largest count in the
  // image.
  const double low = image->data.temperature_table()[17000];
  const double high = image->data.temperature_table()[20000];
  EXPECT_DOUBLE_EQ(ACS_Scale_getScaleMin(scale).value, low);
  EXPECT_DOUBLE_EQ(ACS_Scale_getScaleMax(scale).value, high);
  // Automatic scale spreads the palette over the data.
  ACS_ThermalImage_setPalettePreset(image.get(), ACS_PALETTE_WHITEHOT);
  const auto picture = render(colorizer.get());
  // The smallest count lands on the black end of the white-hot palette and the largest on the
  // white end.
  EXPECT_EQ(picture.pixel(0, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(picture.pixel(3, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(ScaleApi, SetScaleFixesTheSpanInTheCurrentUnitAndTurnsAutomaticOff) {
  auto image = stored_span_image();
  auto colorizer = colorizer_for(image.get());
  ACS_Colorizer* view = ACS_ImageColorizer_asColorizer(colorizer.get());
  // Automatic is switched on first so that setScale can be seen turning it off.
  ACS_Colorizer_setAutoScale(view, true);
  ACS_ThermalImage_setTemperatureUnit(image.get(), ACS_FAHRENHEIT);
  ACS_Scale* scale = ACS_ThermalImage_getScale(image.get());
  ACS_Scale_setScale(scale, ACS_ThermalValue{70.0, ACS_CELSIUS, 1}, ACS_ThermalValue{90.0, ACS_CELSIUS, 1});
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  EXPECT_FALSE(ACS_Colorizer_getAutoScale(view));
  EXPECT_EQ(ACS_Scale_getScaleMin(scale).value, 70.0);  // unit field ignored: Fahrenheit
  EXPECT_EQ(ACS_Scale_getScaleMax(scale).value, 90.0);
  ACS_ThermalImage_setTemperatureUnit(image.get(), ACS_CELSIUS);
  // (70 - 32) / 1.8 = 21.111 and, for the maximum, (90 - 32) / 1.8 = 32.222: the span keeps its
  // temperatures when the unit changes, not its numbers.
  EXPECT_NEAR(ACS_Scale_getScaleMin(scale).value, 21.111, 0.001);
  EXPECT_NEAR(ACS_Scale_getScaleMax(scale).value, 32.222, 0.001);

  // Automatic on and off again returns to the span last set.
  ACS_Colorizer_setAutoScale(view, true);
  ACS_Colorizer_setAutoScale(view, false);
  EXPECT_NEAR(ACS_Scale_getScaleMax(scale).value, 32.222, 0.001);

  // A minimum above the maximum is refused, and so is NaN, which an ordering test alone could let
  // through because its comparisons are false.
  ACS_Scale_setScale(scale, ACS_ThermalValue{30.0, 0, 1}, ACS_ThermalValue{20.0, 0, 1});
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  ACS_Scale_setScale(scale, ACS_ThermalValue{NAN, 0, 1}, ACS_ThermalValue{20.0, 0, 1});
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_NEAR(ACS_Scale_getScaleMax(scale).value, 32.222, 0.001);
  ACS_Scale_setScale(nullptr, ACS_ThermalValue{}, ACS_ThermalValue{});
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
}

TEST(RenderApi, StoredSpanAndStoredPaletteLookLikeTheCamerasPicture) {
  auto image = stored_span_image();
  auto colorizer = colorizer_for(image.get());
  ACS_Colorizer_setAutoScale(ACS_ImageColorizer_asColorizer(colorizer.get()), false);
  const auto picture = render(colorizer.get());
  ASSERT_EQ(picture.width, 4);
  ASSERT_EQ(picture.height, 2);
  // Four pixels of four bytes, with no padding at the end of the row.
  EXPECT_EQ(picture.stride, 16);
  EXPECT_EQ(picture.pixel(0, 0), (std::vector<uint8_t>{16, 16, 16, 255}));     // below: first colour
  EXPECT_EQ(picture.pixel(1, 0), (std::vector<uint8_t>{16, 16, 16, 255}));     // span minimum: first colour
  EXPECT_EQ(picture.pixel(3, 0), (std::vector<uint8_t>{235, 235, 235, 255}));  // span maximum: last colour
  // Linear in raw counts: (18604 - 17952) / 1304 = 0.5 of the 224 colours.
  const int middle = 16 + (219 * 112) / 223;
  // Integer division gives 219 * 112 / 223 = 109, so the expected grey is 125; the tolerance of 1
  // covers the choice of palette entry and rounding.
  EXPECT_NEAR(picture.pixel(2, 0)[0], middle, 1);
  EXPECT_EQ(picture.pixel(0, 1)[0], 235);  // above: last colour, as the camera paints it
}

TEST(RenderApi, EveryDistributionModeRendersAndBadCodesAreRejected) {
  auto image = stored_span_image();
  EXPECT_EQ(ACS_ThermalImage_getColorDistributionMode(image.get()), ACS_DIST_SIGNAL_LINEAR);
  auto colorizer = colorizer_for(image.get());
  // The loop needs the mode codes to be consecutive. It ends on ACS_DIST_LCE, which is why that
  // mode must still be set after the bad codes below.
  for (int32_t mode = ACS_DIST_TEMPERATURE_LINEAR; mode <= ACS_DIST_LCE; ++mode) {
    ACS_ThermalImage_setColorDistributionMode(image.get(), mode);
    EXPECT_EQ(ACS_ThermalImage_getColorDistributionMode(image.get()), mode);
    EXPECT_EQ(render(colorizer.get()).width, 4) << "mode " << mode;
  }
  for (const int32_t bad : {-1, 9}) {
    ACS_ThermalImage_setColorDistributionMode(image.get(), bad);
    EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(ACS_ThermalImage_getColorDistributionMode(image.get()), ACS_DIST_LCE);
  }
}

TEST(RenderApi, RotationTurnsTheOutput) {
  auto image = stored_span_image();
  auto colorizer = colorizer_for(image.get());
  const auto upright = render(colorizer.get());
  // The angle counts quarter turns, and one turn makes the 4x2 picture 2x4. Clockwise, the pixel
  // at (x, y) moves to (height - 1 - y, x), so (0, 0) arrives at (1, 0).
  ACS_ThermalImage_setRotationAngle(image.get(), 1);
  const auto turned = render(colorizer.get());
  EXPECT_EQ(turned.width, 2);
  EXPECT_EQ(turned.height, 4);
  EXPECT_EQ(turned.pixel(1, 0), upright.pixel(0, 0));  // top-left moves to top-right
  // Four quarter turns are refused, not wrapped round to 0, and the earlier rotation stays: the
  // width is still 2.
  ACS_ThermalImage_setRotationAngle(image.get(), 4);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(render(colorizer.get()).width, 2);
}

TEST(RenderApi, OutputColourSpacesAndBufferGetters) {
  auto image = stored_span_image();
  auto colorizer = colorizer_for(image.get());
  auto* renderer = ACS_Colorizer_asRenderer(ACS_ImageColorizer_asColorizer(colorizer.get()));
  // Nothing has been rendered yet, so there is no buffer to hand out; update has to come first.
  EXPECT_EQ(ACS_Renderer_getImage(renderer), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NO_DATA);
  const auto rgba = render(colorizer.get());
  struct Case {
    int32_t space;
    int32_t bpp;
  };
  for (const auto& c : {Case{ACS_COLOR_SPACE_RGB, 3}, Case{ACS_COLOR_SPACE_BGRA, 4},
                        Case{ACS_COLOR_SPACE_BGR, 3}, Case{ACS_COLOR_SPACE_GRAY, 1}}) {
    // The colour space is set on the renderer and takes effect in the render that follows, not in
    // a buffer already produced.
    ACS_Renderer_setOutputColorSpace(renderer, c.space);
    ASSERT_EQ(ACS_getLastErrorCode(), 0);
    const auto picture = render(colorizer.get());
    const ACS_ImageBuffer* buffer = ACS_Renderer_getImage(renderer);
    EXPECT_EQ(ACS_ImageBuffer_getBytesPerPixel(buffer), c.bpp);
    EXPECT_EQ(ACS_ImageBuffer_getColorSpace(buffer), c.space);
    EXPECT_EQ(picture.stride, 4 * c.bpp);
    // Byte 0 is blue in the BGR layouts, so it is compared with byte 2 of the RGBA pixel. The
    // single grey byte can be compared with red because the palette is neutral.
    EXPECT_EQ(picture.pixel(3, 0, c.bpp)[0],
              rgba.pixel(3, 0)[c.space == ACS_COLOR_SPACE_BGRA || c.space == ACS_COLOR_SPACE_BGR ? 2 : 0]);
  }
  // The undefined colour space is a named constant, yet it is not accepted as an output format.
  for (const int32_t bad : {int32_t{ACS_COLOR_SPACE_UNDEFINED}, 9, -3}) {
    ACS_Renderer_setOutputColorSpace(renderer, bad);
    EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  }
  ACS_ImageBuffer* empty = ACS_ImageBuffer_alloc();
  EXPECT_EQ(ACS_ImageBuffer_getWidth(empty), 0);
  EXPECT_EQ(ACS_ImageBuffer_getData(empty), nullptr);
  ACS_ImageBuffer_free(empty);
  // An empty buffer and a null handle both report width 0; only the null handle sets an error.
  EXPECT_EQ(ACS_ImageBuffer_getWidth(nullptr), 0);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
}

TEST(RenderApi, NullHandlesAndImagesWithoutData) {
  EXPECT_EQ(ACS_ImageColorizer_alloc(nullptr), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
  // The view conversions pass null on, so a failed allocation reaches the final call as null and
  // is reported there.
  EXPECT_EQ(ACS_ImageColorizer_asColorizer(nullptr), nullptr);
  EXPECT_EQ(ACS_Colorizer_asRenderer(nullptr), nullptr);
  ACS_Renderer_update(nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
  // Freeing null must be harmless, since cleanup code may run after a failed allocation.
  ACS_ImageColorizer_free(nullptr);

  // A handle with no image loaded is valid for a colorizer; the lack of data is reported only at
  // update, and the scale reads 0.
  ImagePtr empty(ACS_ThermalImage_alloc(), ACS_ThermalImage_free);
  auto colorizer = colorizer_for(empty.get());
  ACS_Renderer_update(ACS_Colorizer_asRenderer(ACS_ImageColorizer_asColorizer(colorizer.get())));
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NO_DATA);
  EXPECT_EQ(ACS_Scale_getScaleMin(ACS_ThermalImage_getScale(empty.get())).value, 0.0);
}

}  // namespace
}  // namespace quarn::render
