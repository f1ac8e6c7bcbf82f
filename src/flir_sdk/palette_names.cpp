/*
 * Converts palette presets between the access layer's enumeration and the rules' one by number,
 * and answers name lookups from the rules table.
 */
#include "flir_sdk/palette_names.h"

namespace flir_sdk {

// The casts below need both enumerations to number presets alike. These checks stop the build when
// the counts differ or WHITEHOT moves; the other presets must be kept in step by hand.
static_assert(ALL_PALETTE_PRESETS.size() == quarn::rules::kPaletteNames.size());
static_assert(static_cast<int32_t>(PalettePreset::WHITEHOT) ==
              static_cast<int32_t>(quarn::rules::PalettePreset::whitehot));

quarn::rules::PalettePreset to_rules(PalettePreset preset) noexcept {
  return static_cast<quarn::rules::PalettePreset>(static_cast<int32_t>(preset));
}

PalettePreset from_rules(quarn::rules::PalettePreset preset) noexcept {
  return static_cast<PalettePreset>(static_cast<int32_t>(preset));
}

std::optional<PalettePreset> preset_for_stored_palette(std::string_view stored_name) {
  const auto preset = quarn::rules::preset_for_stored_palette(stored_name);
  if (!preset) return std::nullopt;
  return from_rules(*preset);
}

std::string_view palette_display_name(PalettePreset preset) noexcept {
  return quarn::rules::palette_names(to_rules(preset)).display;
}

}  // namespace flir_sdk
