// Temperature units and conversions through kelvin, the unit in which the
// engine keeps every temperature internally.
#pragma once

#include <cstdint>

namespace quarn {

enum class TemperatureUnit : int32_t {
  celsius,
  fahrenheit,
  kelvin,
};

inline constexpr double kZeroCelsiusInKelvin = 273.15;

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
