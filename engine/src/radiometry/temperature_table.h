// The 65,536-entry raw -> temperature table of one parameter set and unit.
#pragma once

#include <cstddef>
#include <vector>

#include "radiometry/radiometric_model.h"
#include "radiometry/temperature_unit.h"

namespace quarn {

inline constexpr size_t kRawValueCount = 65536;

// Fills `table` (resized to kRawValueCount) with the temperature of every raw
// count in `unit`; NaN where the count is outside the Planck curve.
void build_temperature_table(const RadiometricModel& model, TemperatureUnit unit, std::vector<double>& table);

}  // namespace quarn
