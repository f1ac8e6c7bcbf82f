// The names of the fourteen built-in palettes, one table for every layer: the
// word the engine stores in a palette record and cameras store ("iron"), the
// menu text the viewer shows and the command line takes ("Iron"), and the
// other names a file may store for the same palette. The engine's colour
// tables, its reading of a stored palette, the viewer's Palette menu and the
// command line's --palette all read it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarn::rules {

// In the interface's order, which is also the menu order.
enum class PalettePreset : int32_t {
  arctic,
  blackhot,
  bw,
  coldest,
  color_wheel_redhot,
  color_wheel_12,
  color_wheel_6,
  double_rainbow2,
  hottest,
  iron,
  lava,
  rainbow,
  rain_hc,
  whitehot,
};

struct PaletteNames {
  PalettePreset preset;
  std::string_view stored;        // lower case, as the engine writes it
  std::string_view display;       // the menu text, the same in every language
  std::string_view stored_alias;  // another stored name (lower case), or empty
};

inline constexpr std::array<PaletteNames, 14> kPaletteNames = {{
    {PalettePreset::arctic, "arctic", "Arctic", ""},
    {PalettePreset::blackhot, "blackhot", "Black Hot", ""},
    {PalettePreset::bw, "bw", "B/W", "gray"},
    {PalettePreset::coldest, "coldest", "Coldest", ""},
    {PalettePreset::color_wheel_redhot, "colorwheel_redhot", "Color Wheel Red Hot", ""},
    {PalettePreset::color_wheel_12, "colorwheel12", "Color Wheel 12", ""},
    {PalettePreset::color_wheel_6, "colorwheel6", "Color Wheel 6", ""},
    {PalettePreset::double_rainbow2, "doublerainbow2", "Double Rainbow", ""},
    {PalettePreset::hottest, "hottest", "Hottest", ""},
    {PalettePreset::iron, "iron", "Iron", ""},
    {PalettePreset::lava, "lava", "Lava", ""},
    {PalettePreset::rainbow, "rainbow", "Rainbow", ""},
    {PalettePreset::rain_hc, "rainhc", "Rain HC", "rainbow hc"},
    {PalettePreset::whitehot, "whitehot", "White Hot", ""},
}};

inline constexpr int32_t kPalettePresetCount = static_cast<int32_t>(kPaletteNames.size());

// The row of `preset`; the first row for a value outside the enumeration.
const PaletteNames& palette_names(PalettePreset preset) noexcept;

// The preset a file's stored palette name stands for: a stored word or
// alias in any case ("Iron", "Rainbow HC"), or a palette file ("bw.pal",
// "\\FlashBFS\\system\\iron.pal"). White space at both ends, the folder and
// a ".pal" ending are dropped and ASCII case is ignored; inner spaces count.
std::optional<PalettePreset> preset_for_stored_palette(std::string_view stored_name);

}  // namespace quarn::rules
