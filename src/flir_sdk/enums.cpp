/*
 * Converts between SDK codes, enumerators and their names by means of one name table per
 * enumeration. A table's position is the code and its length is the valid range, so the same table
 * serves printing and checking. The two directions treat an unknown code differently: to_string
 * falls back to the number, while the from_code functions throw.
 */
#include "flir_sdk/enums.h"

#include <span>
#include <stdexcept>
#include <string_view>

namespace flir_sdk {
namespace {

// Names indexed by code; every enumeration here has dense codes from 0.
constexpr std::string_view kPaletteNames[] = {"ARCTIC",
                                              "BLACKHOT",
                                              "BW",
                                              "COLDEST",
                                              "COLOR_WHEEL_REDHOT",
                                              "COLOR_WHEEL_12",
                                              "COLOR_WHEEL_6",
                                              "DOUBLE_RAINBOW2",
                                              "HOTTEST",
                                              "IRON",
                                              "LAVA",
                                              "RAINBOW",
                                              "RAIN_HC",
                                              "WHITEHOT"};
// The order must follow the enumerator values in enums.h, since nothing but position links a name
// to its code; a swapped pair would compile and print wrong names.
constexpr std::string_view kUnitNames[] = {"CELSIUS", "FAHRENHEIT", "KELVIN"};
constexpr std::string_view kDistanceUnitNames[] = {"METER", "FEET"};
constexpr std::string_view kFileFormatNames[] = {"JPEG", "FFF"};
constexpr std::string_view kColorSpaceNames[] = {"UNDEFINED", "YCBCR601", "YCBCR_JFIF", "RGB", "RGBA",
                                                 "BGR",       "BGRA",     "HSV",        "GRAY"};
constexpr std::string_view kDistributionNames[] = {"TEMPERATURE_LINEAR",
                                                   "HISTOGRAM_EQUALIZATION",
                                                   "SIGNAL_LINEAR",
                                                   "PLATEAU_HISTOGRAM_EQ",
                                                   "DDE",
                                                   "ENTROPY",
                                                   "ADE",
                                                   "FSX",
                                                   "LCE"};
constexpr std::string_view kFusionNames[] = {
    "THERMAL_ONLY",   "VISUAL_ONLY",        "BLENDING",          "MSX",
    "THERMAL_FUSION", "PICTURE_IN_PICTURE", "COLOR_NIGHT_VISION"};
constexpr std::string_view kColorModeNames[] = {"COLOR", "BLACK_AND_WHITE"};
// Only code 0 has a name, so any other error condition prints as its number: 5 gives "5".
constexpr std::string_view kErrorConditionNames[] = {"SUCCESS"};

// The table's length is the upper bound, so adding a name also widens what the from_code functions
// accept. With the seven fusion names, 6 passes and 7 fails. The sign is tested first, before the
// code is cast to an unsigned index.
bool in_range(int32_t code, std::span<const std::string_view> names) {
  return code >= 0 && static_cast<size_t>(code) < names.size();
}

// Does not reject an unknown code, so a value cast from a newer or unexpected SDK code can still
// be logged: palette code 99 prints as "99".
std::string name_of(int32_t code, std::span<const std::string_view> names) {
  return in_range(code, names) ? std::string(names[static_cast<size_t>(code)]) : std::to_string(code);
}

// The result type cannot be deduced from the arguments, so each caller names it and must pass the
// table and the label that belong to it; the compiler does not check that the three agree. Palette
// code 14 throws "14 is not a valid PalettePreset".
template <typename Enum>
Enum checked(int32_t code, std::span<const std::string_view> names, const char* enumeration) {
  if (!in_range(code, names))
    throw std::invalid_argument(std::to_string(code) + " is not a valid " + enumeration);
  return static_cast<Enum>(code);
}

}  // namespace

// This and the overloads below differ only in their table. The view taken from the table is copied
// into a new string, which the caller owns.
std::string to_string(PalettePreset value) {
  return name_of(code_of(value), kPaletteNames);
}
std::string to_string(TemperatureUnit value) {
  return name_of(code_of(value), kUnitNames);
}
std::string to_string(DistanceUnit value) {
  return name_of(code_of(value), kDistanceUnitNames);
}
std::string to_string(FileFormat value) {
  return name_of(code_of(value), kFileFormatNames);
}
std::string to_string(ColorSpaceType value) {
  return name_of(code_of(value), kColorSpaceNames);
}
std::string to_string(ColorDistributionMode value) {
  return name_of(code_of(value), kDistributionNames);
}
std::string to_string(FusionMode value) {
  return name_of(code_of(value), kFusionNames);
}
std::string to_string(ColorMode value) {
  return name_of(code_of(value), kColorModeNames);
}
std::string to_string(ErrorCondition value) {
  return name_of(code_of(value), kErrorConditionNames);
}

// The last palette index is 13, so 9 returns IRON, while -1 and 14 throw.
PalettePreset palette_preset_from_code(int32_t code) {
  return checked<PalettePreset>(code, kPaletteNames, "PalettePreset");
}
TemperatureUnit temperature_unit_from_code(int32_t code) {
  return checked<TemperatureUnit>(code, kUnitNames, "TemperatureUnit");
}
FileFormat file_format_from_code(int32_t code) {
  return checked<FileFormat>(code, kFileFormatNames, "FileFormat");
}
ColorDistributionMode color_distribution_mode_from_code(int32_t code) {
  return checked<ColorDistributionMode>(code, kDistributionNames, "ColorDistributionMode");
}
// Use this on codes from outside instead of a bare static_cast, which would accept any number and
// let an unnamed mode travel on.
FusionMode fusion_mode_from_code(int32_t code) {
  return checked<FusionMode>(code, kFusionNames, "FusionMode");
}
ColorMode color_mode_from_code(int32_t code) {
  return checked<ColorMode>(code, kColorModeNames, "ColorMode");
}

}  // namespace flir_sdk
