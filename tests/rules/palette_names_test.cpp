// The one table of palette names (rules/palette_names.h): the names files
// store, with their case, folders and ".pal" endings.
#include "rules/palette_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::rules {
namespace {

TEST(StoredPaletteName, NamesAreTrimmedAndCaseFolded) {
  const std::vector<std::pair<std::string_view, std::optional<PalettePreset>>> cases = {
      {" Rainbow HC ", PalettePreset::rain_hc},
      {"rainhc", PalettePreset::rain_hc},
      {"IRON", PalettePreset::iron},
      {"\tWhiteHot\n", PalettePreset::whitehot},
      {"ColorWheel_RedHot", PalettePreset::color_wheel_redhot},
      {"DoubleRainbow2", PalettePreset::double_rainbow2},
      {"rainbow", PalettePreset::rainbow},
      {"rainbow  hc", std::nullopt},  // inner spaces count
      {"unknown", std::nullopt},
      {"", std::nullopt},
      {"Iron Bow", std::nullopt},
      {"bw.pal", PalettePreset::bw},  // what the C3-X stores as its file name
      {"Gray", PalettePreset::bw},    // and as its display name
      {"\\FlashBFS\\system\\iron.pal", PalettePreset::iron},
      {"/FLIR/usr/etc/Rainbow.pal", PalettePreset::rainbow},
      {"/FLIR/usr/etc/IRON.PAL", PalettePreset::iron},
      {".pal", std::nullopt},
  };
  for (const auto& [stored, expected] : cases)
    EXPECT_EQ(preset_for_stored_palette(stored), expected) << stored;
}

TEST(StoredPaletteName, EveryPresetHasOneRowInItsOwnPlace) {
  for (int32_t code = 0; code < kPalettePresetCount; ++code) {
    const auto preset = static_cast<PalettePreset>(code);
    const PaletteNames& row = palette_names(preset);
    EXPECT_EQ(row.preset, preset) << code;
    // What the engine stores reads back as the same preset.
    EXPECT_EQ(preset_for_stored_palette(row.stored), preset) << row.stored;
    EXPECT_FALSE(row.display.empty()) << row.stored;
  }
}

}  // namespace
}  // namespace quarn::rules
