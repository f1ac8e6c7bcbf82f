#include "radiometry/temperature_unit.h"

#include <string>

#include "core/engine_error.h"

namespace quarn {

TemperatureUnit temperature_unit_from_code(int32_t code) {
  switch (code) {
    case ACS_CELSIUS:
    case ACS_FAHRENHEIT:
    case ACS_KELVIN:
      return static_cast<TemperatureUnit>(code);
    default:
      throw EngineError(ACS_ERR_INVALID_ARGUMENT, "unknown temperature unit " + std::to_string(code));
  }
}

}  // namespace quarn
