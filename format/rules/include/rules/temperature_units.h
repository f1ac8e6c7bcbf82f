// Temperature units and their conversions through kelvin, written once for
// the engine, the access layer and the front ends. The unit's values are
// the C interface's unit codes.
#pragma once

#include <cstdint>

namespace quarn::rules {

enum class TemperatureUnit : int32_t {
  celsius = 0,
  fahrenheit = 1,
  kelvin = 2,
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

// Direct, not through kelvin: no rounding in the step there and back.
constexpr double celsius_to_unit(double celsius, TemperatureUnit unit) noexcept {
  switch (unit) {
    case TemperatureUnit::fahrenheit:
      return celsius * 9.0 / 5.0 + 32.0;
    case TemperatureUnit::kelvin:
      return celsius + kZeroCelsiusInKelvin;
    case TemperatureUnit::celsius:
      break;
  }
  return celsius;
}

constexpr double unit_to_celsius(double value, TemperatureUnit unit) noexcept {
  switch (unit) {
    case TemperatureUnit::fahrenheit:
      return (value - 32.0) * 5.0 / 9.0;
    case TemperatureUnit::kelvin:
      return value - kZeroCelsiusInKelvin;
    case TemperatureUnit::celsius:
      break;
  }
  return value;
}

}  // namespace quarn::rules
