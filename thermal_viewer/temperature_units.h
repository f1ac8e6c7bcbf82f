// Temperatures between the viewer's units. The engine takes isotherm limits
// in degrees Celsius while everything else the window shows and edits is in
// the current unit, so the few places that cross over convert here.
#pragma once

#include "flir_sdk/enums.h"

namespace quarn::viewer {

double to_kelvin(double value, flir_sdk::TemperatureUnit unit);
double from_kelvin(double kelvin, flir_sdk::TemperatureUnit unit);

inline double to_celsius(double value, flir_sdk::TemperatureUnit unit) {
  return to_kelvin(value, unit) - 273.15;
}
inline double from_celsius(double celsius, flir_sdk::TemperatureUnit unit) {
  return from_kelvin(celsius + 273.15, unit);
}

}  // namespace quarn::viewer
