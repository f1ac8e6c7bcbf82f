/*
 * Translates view settings between the engine's enumerations and the integer codes of the C
 * interface. Each enumeration has one table of pairs, and both directions search that same table,
 * so a single row is enough to support a value. Codes coming in pass through known_code, which
 * throws for an unknown one; colour spaces instead return an empty optional and leave the decision
 * to the caller. Picture-in-picture settings are built from these conversions and those for
 * rectangles.
 */
#include "api/render_codes.h"

#include <string>

#include "api/geometry_codes.h"
#include "base/engine_error.h"

namespace quarn {
namespace {

using render::ColorMode;
using render::ColorSpace;
using render::DistributionMode;
using render::FusionMode;
using render::PalettePreset;

// Rows are found by searching and not by position, so their order does not matter.
constexpr CodePair<PalettePreset> kPalettePresets[] = {
    {PalettePreset::arctic, ACS_PALETTE_ARCTIC},
    {PalettePreset::blackhot, ACS_PALETTE_BLACKHOT},
    {PalettePreset::bw, ACS_PALETTE_BW},
    {PalettePreset::coldest, ACS_PALETTE_COLDEST},
    {PalettePreset::color_wheel_redhot, ACS_PALETTE_COLOR_WHEEL_REDHOT},
    {PalettePreset::color_wheel_12, ACS_PALETTE_COLOR_WHEEL_12},
    {PalettePreset::color_wheel_6, ACS_PALETTE_COLOR_WHEEL_6},
    {PalettePreset::double_rainbow2, ACS_PALETTE_DOUBLE_RAINBOW2},
    {PalettePreset::hottest, ACS_PALETTE_HOTTEST},
    {PalettePreset::iron, ACS_PALETTE_IRON},
    {PalettePreset::lava, ACS_PALETTE_LAVA},
    {PalettePreset::rainbow, ACS_PALETTE_RAINBOW},
    {PalettePreset::rain_hc, ACS_PALETTE_RAIN_HC},
    {PalettePreset::whitehot, ACS_PALETTE_WHITEHOT},
};
// Stops the build when a preset is added to the engine without a row here. It compares counts
// only, so a row entered twice in place of another would still pass.
static_assert(std::size(kPalettePresets) == render::kPalettePresetCount);

// This table and the ones below have no such count check; a new enumerator needs its row added by
// hand.
constexpr CodePair<DistributionMode> kDistributionModes[] = {
    {DistributionMode::temperature_linear, ACS_DIST_TEMPERATURE_LINEAR},
    {DistributionMode::histogram_equalization, ACS_DIST_HISTOGRAM_EQUALIZATION},
    {DistributionMode::signal_linear, ACS_DIST_SIGNAL_LINEAR},
    {DistributionMode::plateau_histogram_eq, ACS_DIST_PLATEAU_HISTOGRAM_EQ},
    {DistributionMode::dde, ACS_DIST_DDE},
    {DistributionMode::entropy, ACS_DIST_ENTROPY},
    {DistributionMode::ade, ACS_DIST_ADE},
    {DistributionMode::fsx, ACS_DIST_FSX},
    {DistributionMode::lce, ACS_DIST_LCE},
};

constexpr CodePair<FusionMode> kFusionModes[] = {
    {FusionMode::thermal_only, ACS_FUSION_THERMAL_ONLY},
    {FusionMode::visual_only, ACS_FUSION_VISUAL_ONLY},
    {FusionMode::blending, ACS_FUSION_BLENDING},
    {FusionMode::msx, ACS_FUSION_MSX},
    {FusionMode::thermal_fusion, ACS_FUSION_THERMAL_FUSION},
    {FusionMode::picture_in_picture, ACS_FUSION_PICTURE_IN_PICTURE},
    {FusionMode::color_night_vision, ACS_FUSION_COLOR_NIGHT_VISION},
};

// Also used for the colour mode inside picture-in-picture settings.
constexpr CodePair<ColorMode> kColorModes[] = {
    {ColorMode::color, ACS_COLOR_MODE_COLOR},
    {ColorMode::black_and_white, ACS_COLOR_MODE_BLACK_AND_WHITE},
};

// The undefined space has a row of its own, so its code is found like any other. A caller that
// needs real pixels has to test for that separately, as ACS_Renderer_setOutputColorSpace does
// through the pixel size.
constexpr CodePair<ColorSpace> kColorSpaces[] = {
    {ColorSpace::undefined, ACS_COLOR_SPACE_UNDEFINED},
    {ColorSpace::ycbcr601, ACS_COLOR_SPACE_YCBCR601},
    {ColorSpace::ycbcr_jfif, ACS_COLOR_SPACE_YCBCR_JFIF},
    {ColorSpace::rgb, ACS_COLOR_SPACE_RGB},
    {ColorSpace::rgba, ACS_COLOR_SPACE_RGBA},
    {ColorSpace::bgr, ACS_COLOR_SPACE_BGR},
    {ColorSpace::bgra, ACS_COLOR_SPACE_BGRA},
    {ColorSpace::hsv, ACS_COLOR_SPACE_HSV},
    {ColorSpace::gray, ACS_COLOR_SPACE_GRAY},
};

// The what text names the setting in the error: a palette code 99 without a row gives "unknown
// palette preset 99". Value is deduced from a span, so callers pass the result of the *_codes()
// functions; a raw array would not match.
template <typename Value>
Value known_code(std::span<const CodePair<Value>> table, int32_t code, const char* what) {
  const auto value = value_of_code(table, code);
  if (!value)
    throw EngineError(ErrorCode::invalid_argument,
                      std::string("unknown ") + what + " " + std::to_string(code));
  return *value;
}

}  // namespace

// The spans refer to constant tables with static lifetime, so callers may keep them.
std::span<const CodePair<PalettePreset>> palette_preset_codes() noexcept {
  return kPalettePresets;
}
std::span<const CodePair<DistributionMode>> distribution_mode_codes() noexcept {
  return kDistributionModes;
}
std::span<const CodePair<FusionMode>> fusion_mode_codes() noexcept {
  return kFusionModes;
}
std::span<const CodePair<ColorMode>> color_mode_codes() noexcept {
  return kColorModes;
}
std::span<const CodePair<ColorSpace>> color_space_codes() noexcept {
  return kColorSpaces;
}

// The throwing conversions differ only in the table searched and the name used in the message.
PalettePreset palette_preset_from_code(int32_t code) {
  return known_code(palette_preset_codes(), code, "palette preset");
}
DistributionMode distribution_mode_from_code(int32_t code) {
  return known_code(distribution_mode_codes(), code, "colour distribution mode");
}
FusionMode fusion_mode_from_code(int32_t code) {
  return known_code(fusion_mode_codes(), code, "fusion mode");
}
ColorMode color_mode_from_code(int32_t code) {
  return known_code(color_mode_codes(), code, "colour mode");
}
// Declared noexcept, so it searches the table directly and does not use known_code, which throws.
std::optional<ColorSpace> color_space_from_code(int32_t code) noexcept {
  return value_of_code(color_space_codes(), code);
}

// The reverse lookups search the same tables by value, so a code accepted above converts back to
// itself as long as neither side of a table repeats.
int32_t to_interface_code(PalettePreset preset) noexcept {
  return code_of_value(palette_preset_codes(), preset);
}
int32_t to_interface_code(DistributionMode mode) noexcept {
  return code_of_value(distribution_mode_codes(), mode);
}
int32_t to_interface_code(FusionMode mode) noexcept {
  return code_of_value(fusion_mode_codes(), mode);
}
int32_t to_interface_code(ColorMode mode) noexcept {
  return code_of_value(color_mode_codes(), mode);
}
int32_t to_interface_code(ColorSpace space) noexcept {
  return code_of_value(color_space_codes(), space);
}

// Throws on an unknown colour mode, so no partly converted settings reach the caller.
render::PipSettings pip_settings_from_interface(const ACS_Fusion_PipSettings& settings) {
  return render::PipSettings{rect_from_interface(settings.area), color_mode_from_code(settings.colorMode)};
}

// The opposite direction starts from engine values and has no unknown code to reject, which lets
// it be noexcept.
ACS_Fusion_PipSettings to_interface(const render::PipSettings& settings) noexcept {
  return ACS_Fusion_PipSettings{to_interface(settings.area), to_interface_code(settings.color_mode)};
}

}  // namespace quarn
