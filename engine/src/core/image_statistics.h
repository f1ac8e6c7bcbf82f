// Statistics of all pixels of an image in its current unit.
#pragma once

#include <cstddef>

namespace quarn {

class ImageData;

struct ImageStatistics {
  double min = 0.0;
  double max = 0.0;
  double mean = 0.0;
  double std_dev = 0.0;  // population form (divisor N)
  int hot_x = 0;         // first pixel in row order with the maximum
  int hot_y = 0;
  int cold_x = 0;  // first pixel in row order with the minimum
  int cold_y = 0;
  size_t invalid_pixels = 0;  // pixels without a temperature, left out above
  // Pixels with a temperature outside the camera's calibrated range, counted
  // in the values above: those temperatures are extrapolated, not measured.
  size_t out_of_range_pixels = 0;
};

// Pixels whose count lies outside the Planck curve (NaN) are left out.
// Throws EngineError(ErrorCode::no_data) when no pixel has a temperature.
ImageStatistics compute_statistics(const ImageData& image);

}  // namespace quarn
