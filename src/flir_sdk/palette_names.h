#pragma once
// The shared palette names (rules/palette_names.h) for the access layer's
// presets: the front ends name palettes through this one table.
#include <optional>
#include <string_view>

#include "flir_sdk/enums.h"
#include "rules/palette_names.h"

namespace flir_sdk {

// Both enumerations number the presets as the interface does.
quarn::rules::PalettePreset to_rules(PalettePreset preset) noexcept;
PalettePreset from_rules(quarn::rules::PalettePreset preset) noexcept;

// The preset a file's stored palette name stands for ("Iron", "bw.pal"), or none.
std::optional<PalettePreset> preset_for_stored_palette(std::string_view stored_name);

// The menu text ("White Hot").
std::string_view palette_display_name(PalettePreset preset) noexcept;

}  // namespace flir_sdk
