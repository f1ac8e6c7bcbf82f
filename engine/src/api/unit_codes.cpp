/*
 * Translates temperature units to and from the interface's numbers, strictly on the way in and
 * without failing on the way out.
 */
#include "api/unit_codes.h"

#include <string>

#include "base/engine_error.h"

namespace quarn {

int32_t to_interface_code(TemperatureUnit unit) noexcept {
  switch (unit) {
    case TemperatureUnit::celsius:
      return ACS_CELSIUS;
    case TemperatureUnit::fahrenheit:
      return ACS_FAHRENHEIT;
    // Kelvin shares the final return, which also gives a value outside the enumeration a defined
    // result.
    case TemperatureUnit::kelvin:
      break;
  }
  return ACS_KELVIN;
}

TemperatureUnit temperature_unit_from_code(int32_t code) {
  switch (code) {
    case ACS_CELSIUS:
      return TemperatureUnit::celsius;
    case ACS_FAHRENHEIT:
      return TemperatureUnit::fahrenheit;
    case ACS_KELVIN:
      return TemperatureUnit::kelvin;
    default:
      throw EngineError(ErrorCode::invalid_argument, "unknown temperature unit " + std::to_string(code));
  }
}

}  // namespace quarn
