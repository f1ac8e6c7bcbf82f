// Colouring through span and colour distribution, on synthetic frames with
// a hand-made, deliberately non-linear raw -> temperature table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "api/render_codes.h"
#include "atlas_c_sdk.h"
#include "base/engine_error.h"
#include "render/palette_presets.h"
#include "render/thermal_colorizer.h"
#include "render/tone_curve.h"

namespace quarn::render {
namespace {

// Raw values below this have no temperature in the table. The tests use raw 10 and 50 as invalid
// pixels and raw 900 as a valid but cold one, so the limit must stay between those values.
constexpr uint16_t kFirstValid = 100;

// T = 0.001 r^1.5, NaN below raw 100: temperature-linear and signal-linear
// colouring differ visibly.
const std::vector<double>& table() {
  // Built on the first call and kept until the program ends, so the returned reference stays good
  // for all frames and scales made from it.
  static const std::vector<double> values = [] {
    // One entry for each possible uint16_t value, so a raw pixel can index the table without a
    // range check.
    std::vector<double> t(65536);
    for (size_t r = 0; r < t.size(); ++r) {
      // Examples: raw 1000 gives 0.001 * 1000^1.5 = 31.6, raw 2000 gives 89.4 and raw 3000 gives
      // 164.3. Equal raw steps therefore give growing temperature steps.
      t[r] = r < kFirstValid ? std::numeric_limits<double>::quiet_NaN() : 0.001 * std::pow(r, 1.5);
    }
    return t;
  }();
  return values;
}

struct Frame {
  int width;
  int height;
  std::vector<uint16_t> raw;
  // The final 1 goes together with table(). The cache test passes 2 when it supplies a different
  // table, so a new table needs a new number here.
  ThermalFrame view() const { return ThermalFrame{raw, width, height, table(), 1}; }
};

// Reads the red channel alone as the grey level. That is enough for a grey palette; with a
// coloured one the result would not be a brightness.
std::vector<uint8_t> greys(const RgbaImage& image) {
  std::vector<uint8_t> out;
  for (const uint32_t p : image.pixels) out.push_back(unpack_rgb(p).r);
  return out;
}

// Makes a fresh colorizer on each call, so no result can depend on an earlier frame, span or mode.
// Reuse of one colorizer is tested separately in ColorizerCache.
std::vector<uint8_t> render(const Frame& frame, int32_t distribution, const SpanBounds& span,
                            int32_t preset = ACS_PALETTE_WHITEHOT) {
  ThermalColorizer colorizer;
  RgbaImage out;
  colorizer.colorize(frame.view(), preset_palette(quarn::palette_preset_from_code(preset)), span,
                     quarn::distribution_mode_from_code(distribution), out);
  EXPECT_EQ(out.width, frame.width);
  EXPECT_EQ(out.height, frame.height);
  return greys(out);
}

// A 64 x 64 scene: a large uniform background (raw 1000), a smooth hot
// gradient band, a faintly textured patch and a sharp hot square.
Frame scene() {
  Frame f{64, 64, std::vector<uint16_t>(64 * 64, 1000)};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The three shapes below cover separate pixels (rows 48 and up, the top left 20 x 20, rows
      // 24..31), so the order of the ifs does not matter. Pixels that match none keep the
      // background value 1000.
      auto& v = f.raw[static_cast<size_t>(y) * 64 + x];
      // Runs from 1000 at x = 0 to 1000 + 63 * 30 = 2890 at x = 63, the hottest value of the
      // scene.
      if (y >= 48) v = static_cast<uint16_t>(1000 + x * 30);                      // gradient band
      // A one-pixel checkerboard of 1200 and 1206: a step of 6 counts in a scene that spans 1890.
      if (y < 20 && x < 20) v = static_cast<uint16_t>(1200 + ((x + y) % 2) * 6);  // faint texture
      if (y >= 24 && y < 32 && x >= 40 && x < 48) v = 2800;                       // hot square
    }
  }
  return f;
}

// The bounds are exactly the lowest and highest raw values in scene(), so no pixel of the
// unchanged scene is outside the span. If the gradient in scene() changes, 2890 must change with
// it.
SpanBounds scene_span() {
  TableScale scale(table());
  return span_from_raw(1000, 2890, scale);
}

TEST(SpanMapping, SignalLinearIsLinearInRawCountsAndHitsThePaletteEnds) {
  Frame ramp{201, 1, {}};
  for (int x = 0; x < 201; ++x) ramp.raw.push_back(static_cast<uint16_t>(1000 + x * 10));  // 1000..3000
  const auto span = span_from_raw(1500, 2500, TableScale(table()));
  const auto g = render(ramp, ACS_DIST_SIGNAL_LINEAR, span);
  // x = 50 has raw 1500 and x = 150 has raw 2500, so the loop covers the span with both ends
  // included.
  for (int x = 50; x <= 150; ++x) {
    // Example: x = 75 has raw 1750, a quarter of the way up, so the expected grey is 255 * 250 /
    // 1000 = 63.75. The tolerance of 1 accepts either way of rounding.
    const double expected = 255.0 * (ramp.raw[x] - 1500) / 1000.0;
    EXPECT_NEAR(g[x], expected, 1.0) << "raw " << ramp.raw[x];
  }
  EXPECT_EQ(g[50], 0);     // span minimum: first palette colour
  EXPECT_EQ(g[150], 255);  // span maximum: last palette colour
  EXPECT_EQ(g[0], 0);      // presets clamp outside the span
  EXPECT_EQ(g[200], 255);
}

TEST(SpanMapping, TemperatureLinearIsLinearInTemperature) {
  Frame ramp{201, 1, {}};
  for (int x = 0; x < 201; ++x) ramp.raw.push_back(static_cast<uint16_t>(1000 + x * 10));
  const auto span = span_from_raw(1500, 2500, TableScale(table()));
  const auto g = render(ramp, ACS_DIST_TEMPERATURE_LINEAR, span);
  // The same ramp and span in the other linear mode, as a reference for the last check.
  const auto linear = render(ramp, ACS_DIST_SIGNAL_LINEAR, span);
  for (int x = 50; x <= 150; ++x) {
    const double t = table()[ramp.raw[x]];
    EXPECT_NEAR(g[x], 255.0 * (t - span.t_low) / (span.t_high - span.t_low), 1.0);
  }
  EXPECT_EQ(g[50], 0);
  EXPECT_EQ(g[150], 255);
  // At x = 100 the raw value 2000 is the middle of the span, so signal-linear gives about 127. Its
  // temperature 89.4 lies between 58.1 and 125.0, which is 47 % of the way and gives about 119.
  // The gap of about 8 shows that the two modes do not share one scale.
  EXPECT_GT(std::abs(g[100] - linear[100]), 5);  // the table is curved
}

TEST(SpanMapping, OutsideTheSpanTakesTheEndColoursAndInvalidPixelsTheBelowColour) {
  // The two extra colours differ from both palette ends, so a pixel that took the wrong one would
  // show. The last one, {200, 100, 50}, is not expected in any pixel: raw 2501 must take the last
  // palette colour.
  Palette stored{"stored", {{0, 0, 0}, {255, 255, 255}}, Rgb8{10, 20, 30}, Rgb8{200, 100, 50}};
  // 1499 and 2501 are one count outside the span, and 1500 and 2500 are exactly on it, so an
  // off-by-one at either end has the smallest possible step to show up in.
  Frame f{5, 1, {50, 1499, 1500, 2500, 2501}};  // invalid, below, min, max, above
  ThermalColorizer colorizer;
  RgbaImage out;
  colorizer.colorize(f.view(), stored, span_from_raw(1500, 2500, TableScale(table())),
                     quarn::distribution_mode_from_code(ACS_DIST_SIGNAL_LINEAR), out);
  EXPECT_EQ(unpack_rgb(out.pixels[0]), (Rgb8{10, 20, 30}));  // no valid temperature
  EXPECT_EQ(unpack_rgb(out.pixels[1]), (Rgb8{0, 0, 0}));     // below: the coldest colour, as cameras paint it
  EXPECT_EQ(unpack_rgb(out.pixels[2]), (Rgb8{0, 0, 0}));
  EXPECT_EQ(unpack_rgb(out.pixels[3]), (Rgb8{255, 255, 255}));
  EXPECT_EQ(unpack_rgb(out.pixels[4]), (Rgb8{255, 255, 255}));
}

TEST(SpanMapping, SpanFromTemperaturesHitsTheSameEndsAsTheRawSpan) {
  const TableScale scale(table());
  const auto from_raw = span_from_raw(1500, 2500, scale);
  // Goes the opposite way, from temperature back to raw, starting from the temperatures that the
  // raw span produced. The results must land on the starting values.
  const auto from_t = span_from_temperatures(from_raw.t_low, from_raw.t_high, scale);
  EXPECT_NEAR(from_t.raw_low, 1500.0, 1e-6);
  EXPECT_NEAR(from_t.raw_high, 2500.0, 1e-6);
  // Between two table entries the scale interpolates linearly, so the temperature half a count
  // above 1500 is the mean of the entries for 1500 and 1501.
  EXPECT_NEAR(scale.temperature(1500.5), (table()[1500] + table()[1501]) / 2, 1e-9);
}

TEST(Distribution, EveryModeGivesItsOwnPicture) {
  const auto frame = scene();
  std::map<int32_t, std::vector<uint8_t>> pictures;
  // Counts through the mode codes, so it relies on them being consecutive from
  // ACS_DIST_TEMPERATURE_LINEAR to ACS_DIST_LCE. A mode added after LCE would not be covered until
  // the upper bound moves.
  for (int32_t mode = ACS_DIST_TEMPERATURE_LINEAR; mode <= ACS_DIST_LCE; ++mode) {
    pictures[mode] = render(frame, mode, scene_span());
  }
  for (const auto& [a, pa] : pictures) {
    for (const auto& [b, pb] : pictures) {
      // Takes each pair once and skips comparing a picture with itself.
      if (a < b) {
        EXPECT_NE(pa, pb) << "modes " << a << " and " << b << " look the same";
      }
    }
  }
}

TEST(Distribution, GlobalModesKeepHotterPixelsBrighter) {
  const auto frame = scene();
  for (const int32_t mode :
       {ACS_DIST_TEMPERATURE_LINEAR, ACS_DIST_SIGNAL_LINEAR, ACS_DIST_HISTOGRAM_EQUALIZATION,
        ACS_DIST_PLATEAU_HISTOGRAM_EQ, ACS_DIST_ENTROPY}) {
    const auto g = render(frame, mode, scene_span());
    // Holds pixel indices sorted by raw value. Walking through them compares greys in order of
    // heat, wherever the pixels lie in the picture.
    std::vector<size_t> order(g.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frame.raw[a] < frame.raw[b]; });
    for (size_t i = 1; i < order.size(); ++i) {
      // Equal greys are allowed, because more than half of the scene has the same raw value and
      // many raw values must share 256 greys. What may not happen is a hotter pixel getting a
      // darker grey.
      ASSERT_LE(g[order[i - 1]], g[order[i]]) << "mode " << mode;
    }
    EXPECT_EQ(g[40 * 64 + 30], 0) << "mode " << mode;    // background, the coldest value
    EXPECT_EQ(g[50 * 64 + 63], 255) << "mode " << mode;  // end of the gradient band, the hottest
  }
}

TEST(Distribution, EqualisationSpreadsPixelsOverThePalette) {
  // Most pixels cold, a few spread far up: linear leaves nearly all of them
  // black, equalisation gives half the pixels the upper half of the palette.
  Frame f{100, 100, std::vector<uint16_t>(10000)};
  // Pixels 0..8999 hold raw 1000..1899, ten pixels for each value. Pixels 9000..9999 hold
  // 19000..19999, one pixel each.
  for (size_t i = 0; i < f.raw.size(); ++i)
    f.raw[i] = static_cast<uint16_t>(i < 9000 ? 1000 + i % 900 : 10000 + i);
  const auto span = span_from_raw(1000, 19999, TableScale(table()));
  const auto count_bright = [](const std::vector<uint8_t>& g) {
    return std::count_if(g.begin(), g.end(), [](uint8_t v) { return v >= 128; });
  };
  // On the linear scale raw 1899 reaches only 255 * 899 / 18999 = 12, while the 1000 hot pixels
  // start at about 241. So about 1000 pixels are bright, and 1100 leaves some room.
  EXPECT_LT(count_bright(render(f, ACS_DIST_SIGNAL_LINEAR, span)), 1100);
  // Half of the 10000 pixels should lie at or above the middle grey. One grey level holds about
  // 10000 / 256 = 39 pixels, so the tolerance of 150 is roughly four levels.
  EXPECT_NEAR(count_bright(render(f, ACS_DIST_HISTOGRAM_EQUALIZATION, span)), 5000, 150);
}

TEST(Distribution, PlateauKeepsALargeUniformAreaFromEatingThePalette) {
  // 60 % of the pixels sit at raw 2000, the rest ramp from 1000 to 3000.
  Frame f{100, 100, std::vector<uint16_t>(10000, 2000)};
  // Integer division gives each ramp value to two pixels: 1000, 1000, 1001, 1001 and so on up to
  // 2999.
  for (size_t i = 6000; i < f.raw.size(); ++i) f.raw[i] = static_cast<uint16_t>(1000 + (i - 6000) / 2);
  const auto span = span_from_raw(1000, 2999, TableScale(table()));
  // Looks up the first pixel that has this raw value and returns its grey. The value must occur in
  // the frame, otherwise std::find returns the end and the index is out of range. 1500, 1999 and
  // 2001 are all on the ramp.
  const auto grey_of = [&](const std::vector<uint8_t>& g, uint16_t raw) {
    return static_cast<int>(
        g[static_cast<size_t>(std::find(f.raw.begin(), f.raw.end(), raw) - f.raw.begin())]);
  };
  // Between raw 1999 and 2001 lie the 6000 uniform pixels and a few ramp pixels, about 60 % of the
  // total. The expected jump is therefore about 0.6 * 255 = 153, well over the limit of 120 below.
  const auto he = render(f, ACS_DIST_HISTOGRAM_EQUALIZATION, span);
  const auto plateau = render(f, ACS_DIST_PLATEAU_HISTOGRAM_EQ, span);
  // Plain equalisation gives the uniform area a jump of 60 % of the palette;
  // the plateau limits it to about one ramp value's share.
  EXPECT_GT(grey_of(he, 2001) - grey_of(he, 1999), 120);
  EXPECT_LT(grey_of(plateau, 2001) - grey_of(plateau, 1999), 10);
  // With the uniform area held back, the grey follows the ramp. Raw 1500 is 500 of 2000 values up,
  // a quarter of the way, and 255 / 4 is about 64.
  EXPECT_NEAR(grey_of(plateau, 1500), 64, 8);
}

TEST(Distribution, DetailModesAmplifyFaintTexture) {
  const auto frame = scene();
  const auto texture_contrast = [](const std::vector<uint8_t>& g) {
    // Started the wrong way round, so that the first pixel sets both limits.
    int lo = 255, hi = 0;
    // The texture fills 0..19 in both directions. Staying four pixels inside keeps the strong edge
    // against the background out of the measurement.
    for (int y = 4; y < 16; ++y) {
      for (int x = 4; x < 16; ++x) {
        lo = std::min<int>(lo, g[y * 64 + x]);
        hi = std::max<int>(hi, g[y * 64 + x]);
      }
    }
    return hi - lo;
  };
  // Linear colouring puts 1200 at 26.98 and 1206 at 27.79, so the contrast here is one grey level
  // at most.
  const int linear = texture_contrast(render(frame, ACS_DIST_SIGNAL_LINEAR, scene_span()));
  for (const int32_t mode : {ACS_DIST_DDE, ACS_DIST_ADE, ACS_DIST_FSX, ACS_DIST_LCE}) {
    // With a linear contrast of 1 a detail mode has to show more than 4 levels. The added 2 keeps
    // the test meaningful when the linear contrast rounds to 0.
    EXPECT_GT(texture_contrast(render(frame, mode, scene_span())), 2 * linear + 2) << "mode " << mode;
  }
}

TEST(Distribution, DetailModesKeepTheSceneOrderAtLargeScale) {
  const auto frame = scene();
  // These four modes are not in the strict per-pixel order test above. Here the check is limited
  // to points that are far apart in both place and raw value.
  for (const int32_t mode : {ACS_DIST_DDE, ACS_DIST_ADE, ACS_DIST_FSX, ACS_DIST_LCE}) {
    const auto g = render(frame, mode, scene_span());
    // Compares the middle of the square, raw 2800, with a background pixel, raw 1000.
    EXPECT_GT(g[28 * 64 + 44], g[40 * 64 + 30]) << "hot square brighter than background, mode " << mode;
    // Both points are on row 56 of the gradient: x = 60 has raw 2800 and x = 3 has raw 1090.
    EXPECT_GT(g[56 * 64 + 60], g[56 * 64 + 3]) << "gradient rises, mode " << mode;
  }
}

TEST(Distribution, InvalidPixelsAndOutOfSpanPixelsStayOutsideInEveryMode) {
  Frame f = scene();
  // The three changed pixels are neighbours in the top row, inside the textured patch. A mode that
  // works on neighbourhoods must still treat each of them by its own raw value.
  f.raw[0] = 10;    // no valid temperature
  f.raw[1] = 900;   // below the span
  f.raw[2] = 5000;  // above it
  // White-hot colours with pure blue and pure red as the extra colours. Neither is a grey, so a
  // pixel that wrongly takes one of them cannot pass for a palette colour.
  Palette stored{"stored", preset_palette(quarn::palette_preset_from_code(ACS_PALETTE_WHITEHOT)).colors,
                 Rgb8{0, 0, 255}, Rgb8{255, 0, 0}};
  for (int32_t mode = ACS_DIST_TEMPERATURE_LINEAR; mode <= ACS_DIST_LCE; ++mode) {
    ThermalColorizer colorizer;
    RgbaImage out;
    colorizer.colorize(f.view(), stored, scene_span(), quarn::distribution_mode_from_code(mode), out);
    EXPECT_EQ(unpack_rgb(out.pixels[0]), (Rgb8{0, 0, 255})) << "mode " << mode;
    // Raw 900 has a temperature, unlike raw 10, so it takes the first palette colour and not the
    // blue.
    EXPECT_EQ(unpack_rgb(out.pixels[1]), stored.colors.front()) << "mode " << mode;
    EXPECT_EQ(unpack_rgb(out.pixels[2]), stored.colors.back()) << "mode " << mode;
  }
}

TEST(ColorizerCache, NoticesNewDataPaletteSpanAndTable) {
  // The same colorizer and output image serve all the steps below. The order matters, because each
  // step is judged against what the previous one left behind.
  ThermalColorizer colorizer;
  Frame f{4, 1, {1000, 1100, 1200, 1300}};
  RgbaImage out;
  const auto span = span_from_raw(1000, 1300, TableScale(table()));
  const auto& white = preset_palette(quarn::palette_preset_from_code(ACS_PALETTE_WHITEHOT));
  colorizer.colorize(f.view(), white, span, quarn::distribution_mode_from_code(ACS_DIST_SIGNAL_LINEAR), out);
  EXPECT_EQ(unpack_rgb(out.pixels[0]).r, 0);

  // The frame keeps its size and table number, so only the pixel values can reveal the change.
  // Pixel 0 goes from the bottom of the span to the top, from 0 to 255.
  f.raw = {1300, 1100, 1200, 1000};  // same size, new content
  colorizer.colorize(f.view(), white, span, quarn::distribution_mode_from_code(ACS_DIST_SIGNAL_LINEAR), out);
  EXPECT_EQ(unpack_rgb(out.pixels[0]).r, 255);

  // Pixel 0 is still the hottest, so changing the palette alone must turn it from 255 to 0.
  colorizer.colorize(f.view(), preset_palette(quarn::palette_preset_from_code(ACS_PALETTE_BLACKHOT)), span,
                     quarn::distribution_mode_from_code(ACS_DIST_SIGNAL_LINEAR), out);
  EXPECT_EQ(unpack_rgb(out.pixels[0]).r, 0);

  // Raw 1100 is now below the span and must be 0. With the old span 1000..1300 the same pixel
  // would be 255 * 100 / 300 = 85.
  colorizer.colorize(f.view(), white, span_from_raw(1300, 1400, TableScale(table())),
                     quarn::distribution_mode_from_code(ACS_DIST_SIGNAL_LINEAR), out);
  EXPECT_EQ(unpack_rgb(out.pixels[1]).r, 0);

  std::vector<double> shifted(table());
  // The NaN entries stay NaN after the addition, so the same raw values remain invalid.
  for (auto& t : shifted) t += 1000.0;
  const ThermalFrame other_table{f.raw, 4, 1, shifted, 2};
  // The span still carries the old temperatures and ends at 46.9 for raw 1300, while the shifted
  // table gives more than 1000 for the same pixel.
  colorizer.colorize(other_table, white, span,
                     quarn::distribution_mode_from_code(ACS_DIST_TEMPERATURE_LINEAR), out);
  EXPECT_EQ(unpack_rgb(out.pixels[0]).r, 255);  // every pixel now far above the span
}

TEST(ColorizerErrors, EmptyFrameIsNoData) {
  ThermalColorizer colorizer;
  RgbaImage out;
  const ThermalFrame empty{{}, 0, 0, table(), 1};
  try {
    colorizer.colorize(empty, preset_palette(quarn::palette_preset_from_code(ACS_PALETTE_IRON)), SpanBounds{},
                       quarn::distribution_mode_from_code(ACS_DIST_SIGNAL_LINEAR), out);
    // Reached only if colorize returns normally, so accepting an empty frame counts as a failure
    // too.
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_EQ(e.code(), ErrorCode::no_data);
  }
}

}  // namespace
}  // namespace quarn::render
