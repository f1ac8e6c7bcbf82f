/*
 * Defines the enumerations passed to and from the SDK, with lists for iterating over some of them
 * and conversions to codes and names. The numeric values are the contract: code_of and the
 * from_code functions are plain casts around them, and the name tables in enums.cpp are indexed by
 * them. An enumerator added here therefore needs its name at the same position there, and an entry
 * in the matching ALL_ array where there is one.
 */
#pragma once
// Enumerations shared with the SDK; each enumerator's value is the SDK's own
// code and its name is the text by which the value names itself.
#include <array>
#include <cstdint>
#include <string>

namespace flir_sdk {

// Codes must stay dense from 0, because they index the name table. The fixed int32_t type means
// that a cast from any 32-bit code is well defined, so a variable of this type can hold a value
// that no enumerator names.
enum class PalettePreset : int32_t {
  ARCTIC = 0,
  BLACKHOT = 1,
  BW = 2,
  COLDEST = 3,
  COLOR_WHEEL_REDHOT = 4,
  COLOR_WHEEL_12 = 5,
  COLOR_WHEEL_6 = 6,
  DOUBLE_RAINBOW2 = 7,
  HOTTEST = 8,
  IRON = 9,
  LAVA = 10,
  RAINBOW = 11,
  RAIN_HC = 12,
  WHITEHOT = 13,
};

enum class TemperatureUnit : int32_t { CELSIUS = 0, FAHRENHEIT = 1, KELVIN = 2 };

enum class DistanceUnit : int32_t { METER = 0, FEET = 1 };

enum class FileFormat : int32_t { JPEG = 0, FFF = 1 };

// Converted to text only: unlike most enumerations here it has no from_code function, so a caller
// that casts a raw code has to check the range itself.
enum class ColorSpaceType : int32_t {
  UNDEFINED = 0,
  YCBCR601 = 1,
  YCBCR_JFIF = 2,
  RGB = 3,
  RGBA = 4,
  BGR = 5,
  BGRA = 6,
  HSV = 7,
  GRAY = 8,
};

// Nine codes, 0 to 8, matched by nine names in enums.cpp; a gap in the numbers would shift every
// name after it.
enum class ColorDistributionMode : int32_t {
  TEMPERATURE_LINEAR = 0,
  HISTOGRAM_EQUALIZATION = 1,
  SIGNAL_LINEAR = 2,
  PLATEAU_HISTOGRAM_EQ = 3,
  DDE = 4,
  ENTROPY = 5,
  ADE = 6,
  FSX = 7,
  LCE = 8,
};

enum class FusionMode : int32_t {
  THERMAL_ONLY = 0,
  VISUAL_ONLY = 1,
  BLENDING = 2,
  MSX = 3,
  THERMAL_FUSION = 4,
  PICTURE_IN_PICTURE = 5,
  COLOR_NIGHT_VISION = 6,
};

enum class ColorMode : int32_t { COLOR = 0, BLACK_AND_WHITE = 1 };

// Names just the success code. Other SDK codes can still be carried by a cast, and to_string then
// gives the number.
enum class ErrorCondition : int32_t { SUCCESS = 0 };

// Every enumerator in code order.
inline constexpr std::array<PalettePreset, 14> ALL_PALETTE_PRESETS = {PalettePreset::ARCTIC,
                                                                      PalettePreset::BLACKHOT,
                                                                      PalettePreset::BW,
                                                                      PalettePreset::COLDEST,
                                                                      PalettePreset::COLOR_WHEEL_REDHOT,
                                                                      PalettePreset::COLOR_WHEEL_12,
                                                                      PalettePreset::COLOR_WHEEL_6,
                                                                      PalettePreset::DOUBLE_RAINBOW2,
                                                                      PalettePreset::HOTTEST,
                                                                      PalettePreset::IRON,
                                                                      PalettePreset::LAVA,
                                                                      PalettePreset::RAINBOW,
                                                                      PalettePreset::RAIN_HC,
                                                                      PalettePreset::WHITEHOT};
// The size is written out, so it must grow with the list. Too many entries do not compile, but too
// few do: the rest are filled with zero, which would show up as a second CELSIUS.
inline constexpr std::array<TemperatureUnit, 3> ALL_TEMPERATURE_UNITS = {
    TemperatureUnit::CELSIUS, TemperatureUnit::FAHRENHEIT, TemperatureUnit::KELVIN};
inline constexpr std::array<FusionMode, 7> ALL_FUSION_MODES = {
    FusionMode::THERMAL_ONLY,      FusionMode::VISUAL_ONLY,
    FusionMode::BLENDING,          FusionMode::MSX,
    FusionMode::THERMAL_FUSION,    FusionMode::PICTURE_IN_PICTURE,
    FusionMode::COLOR_NIGHT_VISION};

// The SDK code of a value.
template <typename Enum>
constexpr int32_t code_of(Enum value) {
  // Usable in constant expressions: code_of(FusionMode::MSX) is 3. The value is not checked, so an
  // unnamed one comes back as the number it holds.
  return static_cast<int32_t>(value);
}

// Enumerator names ("IRON", "MSX", ...).
std::string to_string(PalettePreset value);
// None of these overloads throws for a value without an enumerator; TemperatureUnit holding 3
// gives "3".
std::string to_string(TemperatureUnit value);
std::string to_string(DistanceUnit value);
std::string to_string(FileFormat value);
std::string to_string(ColorSpaceType value);
std::string to_string(ColorDistributionMode value);
std::string to_string(FusionMode value);
std::string to_string(ColorMode value);
std::string to_string(ErrorCondition value);

// Code to enumerator; a code outside the enumeration is std::invalid_argument.
PalettePreset palette_preset_from_code(int32_t code);
// Accepts 0 to 2; the limit comes from the number of names in enums.cpp, not from the enumerators
// themselves.
TemperatureUnit temperature_unit_from_code(int32_t code);
FileFormat file_format_from_code(int32_t code);
ColorDistributionMode color_distribution_mode_from_code(int32_t code);
FusionMode fusion_mode_from_code(int32_t code);
ColorMode color_mode_from_code(int32_t code);

}  // namespace flir_sdk
