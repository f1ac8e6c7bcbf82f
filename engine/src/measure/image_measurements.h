// Glue between an image and its measurement collection.
#pragma once

#include "core/image_data.h"
#include "measure/collection.h"
#include "measure/temperature_grid.h"

namespace quarn::measure {

// The collection of the image holding `data`, tied to that data and filled
// from its measurement record on first use.
Collection& measurements_of(Collection& collection, const ImageData& data);

// Temperatures of the image in its current unit.
TemperatureGrid grid_of(const ImageData& data);

}  // namespace quarn::measure
