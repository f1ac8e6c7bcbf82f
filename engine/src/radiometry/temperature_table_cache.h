// Raw -> temperature tables shared by every image whose calibration,
// parameters and unit agree. A survey's images from one camera then build
// the table once, and opening one of them touches no fresh half-megabyte.
#pragma once

#include <memory>
#include <vector>

#include "radiometry/calibration.h"
#include "radiometry/object_parameters.h"
#include "radiometry/temperature_unit.h"

namespace quarn {

// The table of build_temperature_table for these inputs, built on a miss.
// Thread-safe; the last few tables are kept.
std::shared_ptr<const std::vector<double>> shared_temperature_table(const Calibration& calibration,
                                                                    const ObjectParameters& parameters,
                                                                    TemperatureUnit unit);

}  // namespace quarn
