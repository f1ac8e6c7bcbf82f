#pragma once
// Numbers the camera stores as 32-bit floats, written with the digits that
// float holds rather than every digit of the double it was widened to
// (0.95, not 0.949999988079071; 20, not 19.999993896484398 for a stored
// 293.15 K shown in °C).
#include <string>

#include "flir_sdk/enums.h"

namespace flir_sdk {

// The shortest decimal text that reads back to the same float. Empty for
// a value that is not finite.
std::string float_text(double value);

// The same for a temperature in `unit` that is stored as a float in kelvins:
// the shortest text whose value, turned back into kelvins, gives that float.
std::string float_temperature_text(double value, TemperatureUnit unit);

}  // namespace flir_sdk
