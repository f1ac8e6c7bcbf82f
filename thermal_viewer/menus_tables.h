// The vocabulary of the Palette and Image Mode menus. Used only for the menus:
// the picture itself is coloured by the engine.
#pragma once

#include <array>
#include <string_view>

#include "flir_sdk/enums.h"

namespace quarn::viewer {

struct PaletteName {
  std::string_view text;  // fixed item text, the same in every language
  flir_sdk::PalettePreset preset;
};

// The Palette menu's items, in menu order.
inline constexpr std::array<PaletteName, 14> PALETTE_NAMES = {{
    {"Arctic", flir_sdk::PalettePreset::ARCTIC},
    {"Black Hot", flir_sdk::PalettePreset::BLACKHOT},
    {"B/W", flir_sdk::PalettePreset::BW},
    {"Coldest", flir_sdk::PalettePreset::COLDEST},
    {"Color Wheel Red Hot", flir_sdk::PalettePreset::COLOR_WHEEL_REDHOT},
    {"Color Wheel 12", flir_sdk::PalettePreset::COLOR_WHEEL_12},
    {"Color Wheel 6", flir_sdk::PalettePreset::COLOR_WHEEL_6},
    {"Double Rainbow", flir_sdk::PalettePreset::DOUBLE_RAINBOW2},
    {"Hottest", flir_sdk::PalettePreset::HOTTEST},
    {"Iron", flir_sdk::PalettePreset::IRON},
    {"Lava", flir_sdk::PalettePreset::LAVA},
    {"Rainbow", flir_sdk::PalettePreset::RAINBOW},
    {"Rain HC", flir_sdk::PalettePreset::RAIN_HC},
    {"White Hot", flir_sdk::PalettePreset::WHITEHOT},
}};

struct FusionModeItem {
  std::string_view text_key;  // catalogue key of the item text
  flir_sdk::FusionMode mode;
};

// The Image Mode menu's items: the only fusion modes the viewer offers.
inline constexpr std::array<FusionModeItem, 4> FUSION_MODES = {{
    {"fusion.thermal_only", flir_sdk::FusionMode::THERMAL_ONLY},
    {"fusion.visual_only", flir_sdk::FusionMode::VISUAL_ONLY},
    {"fusion.pip", flir_sdk::FusionMode::PICTURE_IN_PICTURE},
    {"fusion.msx", flir_sdk::FusionMode::MSX},
}};

}  // namespace quarn::viewer
