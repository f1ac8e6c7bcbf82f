// Fusion modes on synthetic pictures: alignment geometry, picture in
// picture, MSX, blending and the documented extra modes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/fusion_modes.h"
#include "render/ir_field.h"

namespace quarn::render {
namespace {

// A picture of one colour stays that colour however it is resampled, which is why many tests below
// can compare colours exactly.
RgbaImage filled(int width, int height, Rgb8 color) {
  RgbaImage image;
  image.resize(width, height);
  for (auto& p : image.pixels) p = pack_rgba(color);
  return image;
}

// Red dominates here and blue dominates in kBlue, so comparing the two channels shows which
// picture a pixel came from.
constexpr Rgb8 kRed{230, 20, 20};
constexpr Rgb8 kBlue{20, 40, 220};

TEST(IrFieldGeometry, FollowsRealToIrAndOffsets) {
  // The E40 sample's record: 2048 x 1536 photo, Real2IR 2.385, offset (-50, -40).
  const auto field = ir_field(2048, 1536, 160, 120, PipAlignment{2.3853223f, -50, -40, 36, 123, 27, 92});
  // The field size is the photo size divided by Real2IR: 2048 / 2.3853 = 858.6 and 1536 / 2.3853 =
  // 643.9.
  EXPECT_NEAR(field.width, 858.6, 0.1);
  EXPECT_NEAR(field.height, 643.9, 0.1);
  // The field is centred in the photo and then moved by the offset: 1024 - 429.3 - 50 = 544.7 from
  // the left and, in the next check, 768 - 322 - 40 = 406 from the top.
  EXPECT_NEAR(field.left, 1024 - 858.6 / 2 - 50, 0.1);
  EXPECT_NEAR(field.top, 768 - 643.9 / 2 - 40, 0.1);
  // Photo pixels per IR pixel: 858.6 / 160 = 5.366.
  EXPECT_NEAR(field.scale_x(), 5.366, 0.001);
  EXPECT_EQ(field.output_width(), 859);
  EXPECT_EQ(field.output_height(), 644);

  // No record, a Real2IR of zero and a Real2IR of NaN cannot give a field size by division. In all
  // three cases the field must fall back to the whole photo.
  for (const auto& alignment :
       {std::optional<PipAlignment>{}, std::optional<PipAlignment>{PipAlignment{0.0f}},
        std::optional<PipAlignment>{PipAlignment{std::nanf("")}}}) {
    const auto whole = ir_field(640, 480, 160, 120, alignment);
    EXPECT_EQ(whole.left, 0.0);
    EXPECT_EQ(whole.width, 640.0);
    EXPECT_EQ(whole.output_height(), 480);
  }
}

TEST(PictureInPicture, PutsTheThermalAreaWhereItLiesInThePhoto) {
  const auto thermal = filled(40, 30, kRed);
  const auto photo = filled(200, 150, kBlue);
  // IR field covers x 50..150, y 37.5..112.5 (Real2IR 2), 2.5 visual pixels per IR pixel.
  const auto field = ir_field(200, 150, 40, 30, PipAlignment{2.0f, 0, 0});
  const auto out = picture_in_picture(thermal, photo, field, quarn::Rect{10, 10, 20, 10}, false);
  ASSERT_EQ(out.width, 200);
  ASSERT_EQ(out.height, 150);
  // The area spans x 50 + 10 * 2.5 = 75 .. 125 and y 37.5 + 25 = 62.5 .. 87.5.
  EXPECT_EQ(unpack_rgb(out.at(76, 64)), kRed);
  // The samples lie one to three pixels either side of the calculated edges, so the test does not
  // depend on how an edge at 62.5 or 87.5 is rounded.
  EXPECT_EQ(unpack_rgb(out.at(124, 86)), kRed);
  EXPECT_EQ(unpack_rgb(out.at(73, 64)), kBlue);
  EXPECT_EQ(unpack_rgb(out.at(126, 70)), kBlue);
  EXPECT_EQ(unpack_rgb(out.at(100, 61)), kBlue);
  EXPECT_EQ(unpack_rgb(out.at(100, 89)), kBlue);

  const auto bw = picture_in_picture(thermal, photo, field, quarn::Rect{10, 10, 20, 10}, true);
  // Pixel (10, 10) is outside the IR field, so it shows the photo, which is now grey.
  const Rgb8 grey = unpack_rgb(bw.at(10, 10));
  EXPECT_EQ(grey.r, grey.b);
  EXPECT_EQ(unpack_rgb(bw.at(100, 75)), kRed);  // the inset keeps its colours

  // An area outside the thermal image shows no inset; one partly outside is clipped.
  EXPECT_EQ(picture_in_picture(thermal, photo, field, quarn::Rect{50, 50, 10, 10}, false).pixels,
            photo.pixels);
  // Only IR columns 35..39 and rows 25..29 exist. They cover x 137.5 .. 150 and y 100 .. 112.5 in
  // the photo, so (145, 110) is thermal and (155, 110) is photo. Without clipping the area would
  // reach x 187.5.
  const auto clipped = picture_in_picture(thermal, photo, field, quarn::Rect{35, 25, 20, 20}, false);
  EXPECT_EQ(unpack_rgb(clipped.at(145, 110)), kRed);
  EXPECT_EQ(unpack_rgb(clipped.at(155, 110)), kBlue);
}

TEST(VisualOnly, ShowsTheWholePhotoInColourOrGrey) {
  const auto photo = filled(20, 10, kBlue);
  EXPECT_EQ(visual_only(photo, false).pixels, photo.pixels);
  const Rgb8 grey = unpack_rgb(visual_only(photo, true).at(3, 3));
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  // The grey value is the luma of the colour, with 1 allowed for rounding.
  EXPECT_NEAR(grey.r, luma(kBlue), 1);
}

TEST(Blending, LevelOneIsThermalLevelZeroIsThePhoto) {
  const auto thermal = filled(40, 30, kRed);
  const auto photo = filled(200, 150, kBlue);
  const auto field = ir_field(200, 150, 40, 30, PipAlignment{2.0f, 0, 0});
  const auto thermal_only = blend(thermal, photo, field, 1.0, false);
  // Blending covers the IR field only, so the output is 200 / 2 by 150 / 2.
  EXPECT_EQ(thermal_only.width, 100);
  EXPECT_EQ(thermal_only.height, 75);
  EXPECT_EQ(unpack_rgb(thermal_only.at(50, 30)), kRed);
  EXPECT_EQ(unpack_rgb(blend(thermal, photo, field, 0.0, false).at(50, 30)), kBlue);
  // Level 0.5 is the plain mean of each channel: red (230 + 20) / 2 = 125 and blue (20 + 220) / 2
  // = 120.
  const Rgb8 half = unpack_rgb(blend(thermal, photo, field, 0.5, false).at(50, 30));
  EXPECT_NEAR(half.r, (kRed.r + kBlue.r) / 2.0, 1);
  EXPECT_NEAR(half.b, (kRed.b + kBlue.b) / 2.0, 1);
}

TEST(Msx, AddsThePhotosEdgesToTheThermalColours) {
  // The thermal picture is uniform, so any variation in the result comes from the photo.
  const auto thermal = filled(40, 30, Rgb8{120, 60, 30});
  // The photo has a sharp vertical edge in the middle of the IR field.
  RgbaImage photo;
  photo.resize(200, 150);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x)
      photo.at(x, y) = pack_rgba(x < 100 ? Rgb8{30, 30, 30} : Rgb8{220, 220, 220});
  }
  // The field starts at photo column 50, so the photo's edge at column 100 falls between output
  // columns 49 and 50, the two that are checked below.
  const auto field = ir_field(200, 150, 40, 30, PipAlignment{2.0f, 0, 0});
  const auto fused = msx(thermal, photo, field, 100.0);
  ASSERT_EQ(fused.width, 100);
  // Far from the edge: the thermal colour; at the edge: darker on the dark
  // side, brighter on the bright side.
  EXPECT_EQ(unpack_rgb(fused.at(10, 30)), (Rgb8{120, 60, 30}));
  EXPECT_LT(luma(unpack_rgb(fused.at(49, 30))), luma(Rgb8{120, 60, 30}) - 20);
  EXPECT_GT(luma(unpack_rgb(fused.at(50, 30))), luma(Rgb8{120, 60, 30}) + 20);
  // The colour's hue stays: red stays above blue at the edge.
  EXPECT_GT(unpack_rgb(fused.at(50, 30)).r, unpack_rgb(fused.at(50, 30)).b);
  // Alpha 0 leaves the thermal picture alone; weaker alpha, weaker edges.
  EXPECT_EQ(msx(thermal, photo, field, 0.0).pixels, upsample_to_field(thermal, field).pixels);
  // Same pixel on the bright side of the edge: at alpha 30 it gains less brightness than at alpha
  // 100.
  EXPECT_LT(luma(unpack_rgb(msx(thermal, photo, field, 30.0).at(50, 30))),
            luma(unpack_rgb(fused.at(50, 30))));
}

TEST(ThermalFusion, ShowsThermalInsideTheSpanAndThePhotoElsewhere) {
  const auto thermal = filled(40, 30, kRed);
  const auto photo = filled(200, 150, kBlue);
  // One byte per thermal pixel, row by row, at the thermal size and not the output size. 255 marks
  // a pixel inside the span and 0 one outside.
  std::vector<uint8_t> in_span(40 * 30, 0);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 20; ++x) in_span[y * 40 + x] = 255;
  }
  const auto field = ir_field(200, 150, 40, 30, PipAlignment{2.0f, 0, 0});
  const auto out = thermal_fusion(thermal, in_span, photo, field);
  // One IR pixel covers 2.5 output columns, so the mask border at IR column 20 is output column
  // 50. Columns 10 and 90 are IR columns 4 and 36, well away from any smoothing at the border.
  EXPECT_EQ(unpack_rgb(out.at(10, 30)), kRed);
  EXPECT_EQ(unpack_rgb(out.at(90, 30)), kBlue);
}

TEST(ColorNightVision, TakesBrightnessFromThePhotoAndColourFromTheThermalImage) {
  RgbaImage thermal;
  thermal.resize(40, 30);
  for (int y = 0; y < 30; ++y) {
    // The thermal picture changes from top to bottom and the photo from left to right, so their
    // quarters give each combination of thermal colour and photo brightness.
    for (int x = 0; x < 40; ++x) thermal.at(x, y) = pack_rgba(y < 15 ? kRed : kBlue);
  }
  RgbaImage photo;
  photo.resize(100, 75);
  for (int y = 0; y < 75; ++y) {
    for (int x = 0; x < 100; ++x) photo.at(x, y) = pack_rgba(x < 50 ? Rgb8{40, 40, 40} : Rgb8{120, 120, 120});
  }
  // Without an alignment the field is the whole photo, and one IR pixel covers 2.5 x 2.5 output
  // pixels. Row 10 is then IR row 4, red, and row 65 is IR row 26, blue.
  const auto out = color_night_vision(thermal, photo, ir_field(100, 75, 40, 30, std::nullopt));
  ASSERT_EQ(out.width, 100);
  const Rgb8 dark_red = unpack_rgb(out.at(10, 10));
  const Rgb8 bright_red = unpack_rgb(out.at(90, 10));
  const Rgb8 bright_blue = unpack_rgb(out.at(90, 65));
  // Same thermal colour, different photo brightness, so the difference must come from the photo.
  EXPECT_LT(luma(dark_red), luma(bright_red));
  EXPECT_GT(bright_red.r, bright_red.b);
  // Same photo brightness as bright_red but the other thermal colour, so here the colour must come
  // from the thermal picture.
  EXPECT_GT(bright_blue.b, bright_blue.r);
}

}  // namespace
}  // namespace quarn::render
