// How many pixels of an image lie in each temperature band.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quarn::viewer {

struct TemperatureHistogram {
  double low = 0.0;   // lower edge of the first band
  double high = 0.0;  // upper edge of the last band
  std::vector<size_t> counts;
  size_t total = 0;  // pixels counted (those with a temperature)

  double band_width() const {
    return counts.empty() ? 0.0 : (high - low) / static_cast<double>(counts.size());
  }
};

// `bands` equal bands from the smallest to the largest finite value; values
// without a temperature (NaN, infinities) are left out. A flat image gets
// one degree around its value so the bands have a width. No finite value:
// no bands.
TemperatureHistogram temperature_histogram(const std::vector<double>& values, size_t bands);

// The value below which `share` (0..1) of the finite values lie (the nearest
// rank); nothing without a finite value.
std::optional<double> temperature_percentile(const std::vector<double>& values, double share);

}  // namespace quarn::viewer
