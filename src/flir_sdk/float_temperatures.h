#pragma once
// The temperatures of a whole image as 32-bit floats (numpy's float32, the
// temperature TIFF), read a band of rows at a time so the engine's doubles
// never take a whole second copy of the image.
#include <span>

#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

// Row by row into `out`, which holds width() * height() values; in the
// image's unit, NaN where a pixel has no temperature. Throws
// std::invalid_argument for another size, or the access layer's errors.
void read_float_temperatures(ThermalImage& image, std::span<float> out);

}  // namespace flir_sdk
