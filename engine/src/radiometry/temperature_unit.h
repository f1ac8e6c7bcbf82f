// Temperature units of the C interface and conversions through kelvin, the
// unit in which the engine keeps every temperature internally.
#pragma once

#include <cstdint>

#include "atlas_c_sdk.h"

namespace quarn {

enum class TemperatureUnit : int32_t {
  celsius = ACS_CELSIUS,
  fahrenheit = ACS_FAHRENHEIT,
  kelvin = ACS_KELVIN,
};

inline constexpr double kZeroCelsiusInKelvin = 273.15;

// Throws EngineError(ErrorCode::invalid_argument) for a code outside the enumeration.
TemperatureUnit temperature_unit_from_code(int32_t code);

constexpr double kelvin_to_unit(double kelvin, TemperatureUnit unit) noexcept {
  switch (unit) {
    case TemperatureUnit::celsius:
      return kelvin - kZeroCelsiusInKelvin;
    case TemperatureUnit::fahrenheit:
      return (kelvin - kZeroCelsiusInKelvin) * 9.0 / 5.0 + 32.0;
    case TemperatureUnit::kelvin:
      break;
  }
  return kelvin;
}

constexpr double unit_to_kelvin(double value, TemperatureUnit unit) noexcept {
  switch (unit) {
    case TemperatureUnit::celsius:
      return value + kZeroCelsiusInKelvin;
    case TemperatureUnit::fahrenheit:
      return (value - 32.0) * 5.0 / 9.0 + kZeroCelsiusInKelvin;
    case TemperatureUnit::kelvin:
      break;
  }
  return value;
}

}  // namespace quarn
