// Glue between an image and its measurement collection.
#pragma once

#include "core/thermal_image_object.h"
#include "measure/temperature_grid.h"

namespace quarn::measure {

// The image's collection, filled from its measurement record on first use.
ACS_Measurements_& measurements_of(ACS_ThermalImage_& image);

// Temperatures of the image in its current unit.
TemperatureGrid grid_of(const ACS_ThermalImage_& image);

}  // namespace quarn::measure
