// Palettes: the fourteen presets' character and the palette record codec.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "api/render_codes.h"
#include "atlas_c_sdk.h"
#include "base/engine_error.h"
#include "render/palette_presets.h"
#include "render/palette_record.h"
#include "render_test_support.h"

namespace quarn::render {
namespace {

// Ties a public preset code to what its table must show. The code goes through
// palette_preset_from_code, and coldest and hottest are then compared with the first and last of
// the 256 entries.
struct PresetCase {
  int32_t code;
  const char* name;
  Rgb8 coldest;
  Rgb8 hottest;
};

// A preset is tested only if it has a row here, so a new one needs its own. Blackhot runs from
// white down to black, the reverse of whitehot, so the end colours also catch a table stored
// upside down.
const PresetCase kPresets[] = {
    {ACS_PALETTE_ARCTIC, "arctic", {30, 0, 100}, {200, 255, 255}},
    {ACS_PALETTE_BLACKHOT, "blackhot", {255, 255, 255}, {0, 0, 0}},
    {ACS_PALETTE_BW, "bw", {0, 0, 0}, {255, 255, 255}},
    {ACS_PALETTE_COLDEST, "coldest", {0, 0, 80}, {200, 200, 200}},
    {ACS_PALETTE_COLOR_WHEEL_REDHOT, "colorwheel_redhot", {0, 0, 0}, {255, 255, 255}},
    {ACS_PALETTE_COLOR_WHEEL_12, "colorwheel12", {0, 0, 100}, {255, 0, 255}},
    {ACS_PALETTE_COLOR_WHEEL_6, "colorwheel6", {0, 0, 150}, {200, 0, 0}},
    {ACS_PALETTE_DOUBLE_RAINBOW2, "doublerainbow2", {0, 0, 0}, {255, 255, 0}},
    {ACS_PALETTE_HOTTEST, "hottest", {200, 200, 200}, {255, 0, 0}},
    {ACS_PALETTE_IRON, "iron", {0, 0, 0}, {255, 255, 255}},
    {ACS_PALETTE_LAVA, "lava", {0, 0, 0}, {255, 255, 200}},
    {ACS_PALETTE_RAINBOW, "rainbow", {0, 0, 180}, {255, 0, 0}},
    {ACS_PALETTE_RAIN_HC, "rainhc", {0, 0, 0}, {255, 255, 255}},
    {ACS_PALETTE_WHITEHOT, "whitehot", {0, 0, 0}, {255, 255, 255}},
};

TEST(PalettePresets, EveryPresetHasItsNameEndColoursAndASmoothTable) {
  for (const auto& preset : kPresets) {
    SCOPED_TRACE(preset.name);
    const Palette& palette = preset_palette(quarn::palette_preset_from_code(preset.code));
    EXPECT_EQ(palette.name, preset.name);
    // Stops the test when the size is wrong, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(palette.colors.size(), 256u);
    EXPECT_EQ(palette.colors.front(), preset.coldest);
    EXPECT_EQ(palette.colors.back(), preset.hottest);
    // A preset sets no colours of its own for values outside the span; both optionals stay empty.
    EXPECT_FALSE(palette.below.has_value());
    EXPECT_FALSE(palette.above.has_value());
    // Smooth: no jump between neighbours larger than one stop interval allows.
    for (size_t i = 1; i < palette.colors.size(); ++i) {
      const auto& a = palette.colors[i - 1];
      const auto& b = palette.colors[i];
      // The limit is on the sum over the three channels: a step of (10, 10, 10) adds up to 30 and
      // passes, while (11, 10, 10) gives 31 and fails.
      EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 30) << "entry " << i;
    }
  }
}

TEST(PalettePresets, GreyAndIronPalettesHaveMonotonicLuminance) {
  // Looks the preset up again on each call and indexes its table without a bounds check, so i must
  // stay below 256.
  const auto luma_of = [](int32_t code, size_t i) {
    return luma(preset_palette(quarn::palette_preset_from_code(code)).colors[i]);
  };
  for (size_t i = 1; i < 256; ++i) {
    // The two grey palettes are compared strictly, so neighbouring entries may not share a
    // luminance. Iron only has to avoid getting darker, so equal neighbours pass there.
    EXPECT_GT(luma_of(ACS_PALETTE_WHITEHOT, i), luma_of(ACS_PALETTE_WHITEHOT, i - 1));
    EXPECT_LT(luma_of(ACS_PALETTE_BLACKHOT, i), luma_of(ACS_PALETTE_BLACKHOT, i - 1));
    EXPECT_GE(luma_of(ACS_PALETTE_IRON, i), luma_of(ACS_PALETTE_IRON, i - 1));
  }
  // Iron's character: black, purple, red, orange, yellow, white.
  const auto& iron = preset_palette(quarn::palette_preset_from_code(ACS_PALETTE_IRON)).colors;
  // Entries 51, 102 and 204 lie at one, two and four fifths of the last index, 255, so each
  // samples a different part of the ramp.
  EXPECT_GT(iron[51].b, iron[51].r);    // purple
  EXPECT_GT(iron[102].r, iron[102].g);  // red
  EXPECT_GT(iron[204].g, iron[204].b);  // yellow
}

TEST(PalettePresets, UnknownCodeIsAnInvalidArgument) {
  for (const int32_t code : {-1, 14, 1000}) {
    // The lookup reports an unknown code with an empty optional, whereas the conversion path below
    // has to throw. Both behaviours are pinned for the same codes.
    EXPECT_FALSE(quarn::value_of_code(quarn::palette_preset_codes(), code).has_value());
    try {
      preset_palette(quarn::palette_preset_from_code(code));
      // Reached only if neither call threw. FAIL returns from the test function rather than
      // throwing, so the handler below doesn't see it.
      FAIL() << "no error for " << code;
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), ErrorCode::invalid_argument);
    }
  }
}

TEST(PalettePosition, OutOfSpanClampsToTheEndsAndInvalidTakesTheBelowColour) {
  // The below and above colours differ from the three table entries, so a result shows which
  // source it came from. With three entries, position 0.5 falls exactly on index 1.
  Palette palette{"p", {{0, 0, 0}, {100, 100, 100}, {200, 200, 200}}, Rgb8{1, 2, 3}, Rgb8{4, 5, 6}};
  EXPECT_EQ(palette.color_at(0.0), (Rgb8{0, 0, 0}));
  EXPECT_EQ(palette.color_at(0.5), (Rgb8{100, 100, 100}));
  EXPECT_EQ(palette.color_at(1.0), (Rgb8{200, 200, 200}));
  EXPECT_EQ(palette.color_at(-0.001), (Rgb8{0, 0, 0})) << "out of span clamps to the ends";
  // NaN has no place in the order of numbers, so it can't be clamped to an end. It is the one
  // input here that yields the below colour; -0.001 yields the first entry even though below is
  // set.
  EXPECT_EQ(palette.color_at(std::nan("")), (Rgb8{1, 2, 3})) << "no valid temperature";
  EXPECT_EQ(palette.color_at(1.001), (Rgb8{200, 200, 200}));
  // With both optionals empty, positions far outside the span must still give the end entries,
  // just as they did while the colours were set.
  palette.below.reset();
  palette.above.reset();
  EXPECT_EQ(palette.color_at(-5.0), (Rgb8{0, 0, 0}));
  EXPECT_EQ(palette.color_at(5.0), (Rgb8{200, 200, 200}));
}

TEST(PaletteRecord, ColoursAreStoredAsYCrCb) {
  // The SC660 record's above (light grey), overflow (red) and underflow (blue) colours.
  EXPECT_EQ(rgb_from_ycrcb(170, 128, 128), (Rgb8{170, 170, 170}));
  // The arguments are Y, Cr, Cb, with 128 as neutral chroma. Here Cr is 88 above neutral, so red
  // is about 67 + 1.402 * 88 = 190, and green drops to about 15.
  const Rgb8 red = rgb_from_ycrcb(67, 216, 98);
  EXPECT_GT(red.r, 180);
  EXPECT_LT(red.g, 30);
  // Cb is 112 above neutral, so blue is about 41 + 1.772 * 112 = 239. Swapping the two chroma
  // arguments would turn this colour reddish and fail both checks.
  const Rgb8 blue = rgb_from_ycrcb(41, 110, 240);
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r, 30);
}

TEST(PaletteRecord, DecodesColoursSpanColoursAndName) {
  // Both names are filled in and differ in case, so the result "Iron" proves that the display name
  // wins over the file name.
  const auto bytes = test::palette_record("Iron", "\\FlashBFS\\system\\iron.pal", test::grey_ramp(224),
                                          {170, 128, 128}, {50, 128, 128});
  const auto palette = decode_palette_record(bytes);
  ASSERT_TRUE(palette.has_value());
  EXPECT_EQ(palette->name, "Iron");
  ASSERT_EQ(palette->colors.size(), 224u);
  // Y 16 comes back as grey 16 and Y 235 as 235: the stored range is kept as it is, not stretched
  // to 0..255.
  EXPECT_EQ(palette->colors.front(), (Rgb8{16, 16, 16}));
  EXPECT_EQ(palette->colors.back(), (Rgb8{235, 235, 235}));
  EXPECT_EQ(palette->above, (Rgb8{170, 170, 170}));
  EXPECT_EQ(palette->below, (Rgb8{50, 50, 50}));
}

TEST(PaletteRecord, NameFallsBackToTheFileNameWithoutFolderAndExtension) {
  struct Case {
    const char* file_name;
    const char* expected;
  };
  // Covers both slash styles as folder separators, and a bare name with neither folder nor
  // extension, which must come through unchanged.
  for (const auto& c : {Case{"/FLIR/usr/etc/rainbow.pal", "rainbow"},
                        Case{"\\FlashBFS\\system\\iron.pal", "iron"}, Case{"lava", "lava"}}) {
    const auto palette =
        decode_palette_record(test::palette_record("", c.file_name, test::grey_ramp(4), {}, {}));
    ASSERT_TRUE(palette.has_value());
    EXPECT_EQ(palette->name, c.expected);
  }
}

// Full-range BT.601, the inverse of rgb_from_ycrcb.
test::YCrCb to_ycrcb(Rgb8 c) {
  const double y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  // The clamp matters at the edge of the range: pure red gives Cr = 128 + 127.5 = 255.5, which can
  // round to 256, and the cast to a byte would then wrap it to 0.
  const auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return {byte(y), byte(128.0 + (c.r - y) / 1.402), byte(128.0 + (c.b - y) / 1.772)};
}

TEST(PaletteRecord, TableWithSwappedChromaIsReadInTheOrderItsNameCallsFor) {
  // An Iron table stored as (Y, Cb, Cr), as the T1030sc's recordings store it.
  const Palette& iron = preset_palette(quarn::palette_preset_from_code(ACS_PALETTE_IRON));
  std::vector<test::YCrCb> swapped;
  for (int i = 0; i < 224; ++i) {
    const test::YCrCb c = to_ycrcb(iron.color_at(i / 223.0));
    // The fields of YCrCb are y, cr, cb in that order, so this puts Cb in the cr place and
    // palette_record writes the bytes as Y, Cb, Cr.
    swapped.push_back({c.y, c.cb, c.cr});
  }
  struct Case {
    const char* display_name;
    const char* file_name;
    bool read_as_iron;
  };
  // The swapped table is the same in the three cases; only the names change. Iron is recognised
  // from the display name or, when that is empty, from the file name.
  for (const Case& c : {Case{"Iron", "", true}, Case{"", "/FLIR/usr/etc/iron.pal", true},
                        Case{"Custom", "custom.pal", false}}) {
    SCOPED_TRACE(c.file_name);
    const auto palette =
        decode_palette_record(test::palette_record(c.display_name, c.file_name, swapped, {}, {}));
    ASSERT_TRUE(palette.has_value());
    const Rgb8 middle = palette->colors[112];
    const Rgb8 expected = iron.color_at(112 / 223.0);
    const int difference =
        std::abs(middle.r - expected.r) + std::abs(middle.g - expected.g) + std::abs(middle.b - expected.b);
    // Differences are sums over three channels, so 12 leaves about 4 per channel for rounding, far
    // from the 60 that a wrong chroma order must exceed.
    if (c.read_as_iron) {
      EXPECT_LT(difference, 12);
    } else {
      EXPECT_GT(difference, 60) << "an unknown palette keeps the usual byte order";
    }
  }
}

TEST(PaletteRecord, DamagedRecordsKeepWhatIsCompleteOrGiveNothing) {
  auto bytes = test::palette_record("Iron", "iron.pal", test::grey_ramp(10), {}, {});
  // Cut in the middle of colour 6: five complete colours remain.
  bytes.resize(0x70 + 3 * 5 + 2);
  const auto cut = decode_palette_record(bytes);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->colors.size(), 5u);

  bytes.resize(0x70 + 2);  // not even one colour
  EXPECT_FALSE(decode_palette_record(bytes).has_value());
  EXPECT_FALSE(decode_palette_record({}).has_value());
  auto empty = test::palette_record("Iron", "iron.pal", test::grey_ramp(3), {}, {});
  // The nine colour bytes are still there, so this shows that a zero count alone is enough to
  // refuse the record.
  empty[0] = 0;  // a count of zero colours
  EXPECT_FALSE(decode_palette_record(empty).has_value());
}

}  // namespace
}  // namespace quarn::render
