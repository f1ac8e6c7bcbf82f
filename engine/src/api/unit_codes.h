// Temperature units as the interface numbers them.
#pragma once

#include <cstdint>

#include "atlas_c_sdk.h"
#include "radiometry/temperature_unit.h"

namespace quarn {

int32_t to_interface_code(TemperatureUnit unit) noexcept;

// Throws EngineError(ErrorCode::invalid_argument) for a code outside the enumeration.
TemperatureUnit temperature_unit_from_code(int32_t code);

}  // namespace quarn
