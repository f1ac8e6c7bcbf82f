/*
 * Sorts temperatures into equal bands and picks the value at a given rank. Both functions skip
 * values that are not finite and leave the caller's vector unchanged, and neither depends on the
 * other.
 */
#include "temperature_histogram.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace quarn::viewer {

TemperatureHistogram temperature_histogram(const std::vector<double>& values, size_t bands) {
  TemperatureHistogram histogram;
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  for (const double value : values) {
    if (!std::isfinite(value)) continue;
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // Without a finite value, low and high keep their starting infinities, so low > high detects
  // that case.
  if (bands == 0 || low > high) return histogram;
  if (high - low < 1e-9) {
    low -= 0.5;
    high += 0.5;
  }
  histogram.low = low;
  histogram.high = high;
  histogram.counts.assign(bands, 0);
  // Values so large that the widening above was lost to rounding: one band.
  const double scale = high > low ? static_cast<double>(bands) / (high - low) : 0.0;
  for (const double value : values) {
    if (!std::isfinite(value)) continue;
    // For 10 to 20 in 4 bands the scale is 0.4: 15 gives 2.0 and lands in band 2, while 20 gives
    // 4.0 and is held at 3.
    const double position = std::min((value - low) * scale, static_cast<double>(bands - 1));
    // The largest value belongs to the last band, not one past it.
    const auto band = static_cast<size_t>(std::max(0.0, position));
    ++histogram.counts[band];
    ++histogram.total;
  }
  return histogram;
}

std::optional<double> temperature_percentile(const std::vector<double>& values, double share) {
  std::vector<double> finite;
  finite.reserve(values.size());
  std::copy_if(values.begin(), values.end(), std::back_inserter(finite),
               [](double v) { return std::isfinite(v); });
  if (finite.empty()) return std::nullopt;
  // Nearest rank, counted from zero: share 0.5 of 10 values gives ceil(5) - 1 = 4, the fifth
  // smallest. The clamp turns the -1 of share 0 into the smallest value.
  const auto rank = static_cast<size_t>(std::clamp(
      std::ceil(share * static_cast<double>(finite.size())) - 1.0, 0.0, double(finite.size() - 1)));
  // Puts only the element at `rank` in its sorted place, which is cheaper than a full sort. It
  // reorders the local copy, and NaN has to be gone by now because it breaks the ordering.
  std::nth_element(finite.begin(), finite.begin() + static_cast<std::ptrdiff_t>(rank), finite.end());
  return finite[rank];
}

}  // namespace quarn::viewer
