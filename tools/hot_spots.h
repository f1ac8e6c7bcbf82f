#pragma once
// The hottest places of a temperature matrix, for surveys: separated local
// maxima, hottest first, and the area above a temperature.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "flir_sdk/temperature_matrix.h"

namespace quarn_tool {

struct HotSpot {
  int32_t x = 0;  // column
  int32_t y = 0;  // row
  double temperature = 0.0;
};

// Up to `count` local maxima (pixels no neighbour of the eight is hotter
// than), hottest first (equal ones in row order), each at least
// `min_distance` pixels from every one taken before it; with `above`, only
// pixels hotter than it. Pixels without a temperature (NaN) never count.
std::vector<HotSpot> hottest_spots(const flir_sdk::TemperatureMatrix& matrix, size_t count,
                                   double min_distance, std::optional<double> above = std::nullopt);

// How many pixels are hotter than `threshold`.
size_t pixels_above(const flir_sdk::TemperatureMatrix& matrix, double threshold);

}  // namespace quarn_tool
