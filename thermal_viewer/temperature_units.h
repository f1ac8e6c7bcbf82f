// Temperatures between the viewer's units. The engine takes isotherm limits
// in degrees Celsius while everything else the window shows and edits is in
// the current unit, so the few places that cross over convert here.
#pragma once

#include "flir_sdk/enums.h"
#include "rules/temperature_units.h"

namespace quarn::viewer {

inline quarn::rules::TemperatureUnit rule_unit(flir_sdk::TemperatureUnit unit) {
  return static_cast<quarn::rules::TemperatureUnit>(unit);
}

inline double to_kelvin(double value, flir_sdk::TemperatureUnit unit) {
  return quarn::rules::unit_to_kelvin(value, rule_unit(unit));
}
inline double from_kelvin(double kelvin, flir_sdk::TemperatureUnit unit) {
  return quarn::rules::kelvin_to_unit(kelvin, rule_unit(unit));
}
inline double to_celsius(double value, flir_sdk::TemperatureUnit unit) {
  return quarn::rules::unit_to_celsius(value, rule_unit(unit));
}
inline double from_celsius(double celsius, flir_sdk::TemperatureUnit unit) {
  return quarn::rules::celsius_to_unit(celsius, rule_unit(unit));
}

}  // namespace quarn::viewer
