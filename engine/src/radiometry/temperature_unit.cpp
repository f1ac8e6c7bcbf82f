/*
 * Turns a numeric unit code into the enum by a plain cast, relying on equal values on both sides;
 * other codes throw first.
 */
#include "radiometry/temperature_unit.h"

#include <string>

#include "base/engine_error.h"

namespace quarn {

TemperatureUnit temperature_unit_from_code(int32_t code) {
  switch (code) {
    case ACS_CELSIUS:
    case ACS_FAHRENHEIT:
    case ACS_KELVIN:
      return static_cast<TemperatureUnit>(code);
    default:
      throw EngineError(ErrorCode::invalid_argument, "unknown temperature unit " + std::to_string(code));
  }
}

}  // namespace quarn
