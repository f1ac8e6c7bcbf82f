// View settings as the interface numbers them: palettes, colour
// distributions, fusion and colour modes, output colour spaces.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "api/code_table.h"
#include "atlas_c_sdk.h"
#include "render/color_buffer.h"
#include "render/distribution_mode.h"
#include "render/palette_presets.h"
#include "render/view_settings.h"

namespace quarn {

std::span<const CodePair<render::PalettePreset>> palette_preset_codes() noexcept;
std::span<const CodePair<render::DistributionMode>> distribution_mode_codes() noexcept;
std::span<const CodePair<render::FusionMode>> fusion_mode_codes() noexcept;
std::span<const CodePair<render::ColorMode>> color_mode_codes() noexcept;
std::span<const CodePair<render::ColorSpace>> color_space_codes() noexcept;

// Each throws EngineError(ErrorCode::invalid_argument) for a code outside its enumeration.
render::PalettePreset palette_preset_from_code(int32_t code);
render::DistributionMode distribution_mode_from_code(int32_t code);
render::FusionMode fusion_mode_from_code(int32_t code);
render::ColorMode color_mode_from_code(int32_t code);
// Nothing for a code outside the enumeration.
std::optional<render::ColorSpace> color_space_from_code(int32_t code) noexcept;

int32_t to_interface_code(render::PalettePreset preset) noexcept;
int32_t to_interface_code(render::DistributionMode mode) noexcept;
int32_t to_interface_code(render::FusionMode mode) noexcept;
int32_t to_interface_code(render::ColorMode mode) noexcept;
int32_t to_interface_code(render::ColorSpace space) noexcept;

// Throws like color_mode_from_code.
render::PipSettings pip_settings_from_interface(const ACS_Fusion_PipSettings& settings);
ACS_Fusion_PipSettings to_interface(const render::PipSettings& settings) noexcept;

}  // namespace quarn
