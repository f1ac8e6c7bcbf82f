// The vocabulary of the Image Mode menu. (The Palette menu's texts are the
// shared palette table's, flir_sdk/palette_names.h.)
#pragma once

#include <array>
#include <string_view>

#include "flir_sdk/enums.h"

namespace quarn::viewer {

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
