/*
 * Finds separated peaks in three passes: collect the local maxima, sort them hottest first, then
 * keep each one that lies far enough from those already kept. Because the sort comes first, a
 * hotter peak suppresses the cooler ones around it. Counting the pixels above a threshold is a
 * separate single pass.
 */
#include "hot_spots.h"

#include <algorithm>
#include <cmath>

namespace quarn_tool {
namespace {

// NaN compares false both ways: a pixel without a temperature is never hotter.
bool is_local_maximum(const flir_sdk::TemperatureMatrix& m, int32_t row, int32_t col) {
  const double value = m.at(row, col);
  // The bounds are clamped, so edge and corner pixels are compared only with the neighbours they
  // have. Equal neighbours do not disqualify, so every pixel of a flat peak passes.
  for (int32_t r = std::max(row - 1, 0); r <= std::min(row + 1, m.rows() - 1); ++r)
    for (int32_t c = std::max(col - 1, 0); c <= std::min(col + 1, m.cols() - 1); ++c)
      if (m.at(r, c) > value) return false;
  return true;
}

}  // namespace

std::vector<HotSpot> hottest_spots(const flir_sdk::TemperatureMatrix& m, size_t count, double min_distance,
                                   std::optional<double> above) {
  std::vector<HotSpot> candidates;
  for (int32_t row = 0; row < m.rows(); ++row) {
    for (int32_t col = 0; col < m.cols(); ++col) {
      const double value = m.at(row, col);
      // The NaN test is needed here: nothing compares greater than NaN, so is_local_maximum would
      // accept such a pixel.
      if (std::isnan(value) || (above && !(value > *above)) || !is_local_maximum(m, row, col)) continue;
      candidates.push_back({col, row, value});
    }
  }
  // Stable: equal temperatures keep row order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const HotSpot& a, const HotSpot& b) { return a.temperature > b.temperature; });
  const double min_squared = min_distance * min_distance;
  std::vector<HotSpot> taken;
  for (const HotSpot& candidate : candidates) {
    if (taken.size() >= count) break;
    // An empty list passes, so the hottest candidate is taken first. With min_distance 5, offsets
    // of 3 and 4 give 25 >= 25, which is far enough.
    const bool apart = std::all_of(taken.begin(), taken.end(), [&](const HotSpot& spot) {
      const double dx = spot.x - candidate.x, dy = spot.y - candidate.y;
      return dx * dx + dy * dy >= min_squared;
    });
    if (apart) taken.push_back(candidate);
  }
  return taken;
}

size_t pixels_above(const flir_sdk::TemperatureMatrix& m, double threshold) {
  return static_cast<size_t>(
      std::count_if(m.values().begin(), m.values().end(), [&](double value) { return value > threshold; }));
}

}  // namespace quarn_tool
