// Temperature units and conversions through kelvin, the unit in which the
// engine keeps every temperature internally: the shared rule, under the
// engine's names.
#pragma once

#include "rules/temperature_units.h"

namespace quarn {

using rules::celsius_to_unit;
using rules::kelvin_to_unit;
using rules::kZeroCelsiusInKelvin;
using rules::TemperatureUnit;
using rules::unit_to_kelvin;

}  // namespace quarn
