/*
 * Converts temperatures to and from kelvin, with any unit other than Fahrenheit and Kelvin handled
 * as Celsius. The two functions are inverses up to rounding: 212 °F becomes 373.15 K and back.
 */
#include "temperature_units.h"

namespace quarn::viewer {

double to_kelvin(double value, flir_sdk::TemperatureUnit unit) {
  switch (unit) {
    case flir_sdk::TemperatureUnit::FAHRENHEIT:
      return (value + 459.67) * 5.0 / 9.0;
    case flir_sdk::TemperatureUnit::KELVIN:
      return value;
    default:
      return value + 273.15;
  }
}

double from_kelvin(double kelvin, flir_sdk::TemperatureUnit unit) {
  switch (unit) {
    case flir_sdk::TemperatureUnit::FAHRENHEIT:
      return kelvin * 9.0 / 5.0 - 459.67;
    case flir_sdk::TemperatureUnit::KELVIN:
      return kelvin;
    default:
      return kelvin - 273.15;
  }
}

}  // namespace quarn::viewer
