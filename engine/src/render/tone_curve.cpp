/*
 * Builds the curves that give raw counts their palette positions, and the weights that shape the
 * equalised ones. Each builder starts from empty_curve, where all counts are invalid, and
 * overwrites those with a finite temperature, so gaps in the table stay NaN. The linear builders
 * place a count, or its temperature, between the span ends; equalized_curve instead adds up
 * weights in raw order and scales the sums to 0..1.
 */
#include "render/tone_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quarn::render {
namespace {

// One fixed mark stands for all values under the span, so a position does not tell how far below
// it the value lies; kAbove works the same way.
constexpr float kBelow = -1.0f;
constexpr float kAbove = 2.0f;
constexpr float kInvalid = std::numeric_limits<float>::quiet_NaN();

bool valid(std::span<const double> table, size_t raw) {
  return raw < table.size() && std::isfinite(table[raw]);
}

// Position of a value between two span ends; a span of zero width puts the
// value itself in the middle.
float linear_position(double value, double low, double high) {
  if (value < low) return kBelow;
  if (value > high) return kAbove;
  // Keeps a zero-width span from dividing 0 by 0. The negated test also catches a NaN end.
  if (!(high > low)) return 0.5f;
  return static_cast<float>((value - low) / (high - low));
}

ToneCurve empty_curve(uint16_t first, uint16_t last) {
  ToneCurve curve;
  curve.first = first;
  // Both ends are included, so 100 to 102 gives three positions; last below first gives none.
  curve.positions.assign(last >= first ? static_cast<size_t>(last - first) + 1 : 0, kInvalid);
  return curve;
}

}  // namespace

// Clamps raw to the curve, so a value beyond either end takes the end's position. With 0.2 at
// count 100 and 0.4 at 101, raw 100.25 gives 0.25. At the last entry hi equals lo.
float ToneCurve::at(double raw) const noexcept {
  if (positions.empty() || std::isnan(raw)) return kInvalid;
  const double offset = std::clamp(raw - first, 0.0, static_cast<double>(positions.size() - 1));
  const auto lo = static_cast<size_t>(offset);
  const auto hi = std::min(lo + 1, positions.size() - 1);
  const auto f = static_cast<float>(offset - static_cast<double>(lo));
  return positions[lo] + (positions[hi] - positions[lo]) * f;
}

ToneCurve temperature_linear_curve(uint16_t first, uint16_t last, std::span<const double> table,
                                   const SpanBounds& span) {
  auto curve = empty_curve(first, last);
  for (size_t i = 0; i < curve.positions.size(); ++i) {
    const size_t raw = first + i;
    if (valid(table, raw)) curve.positions[i] = linear_position(table[raw], span.t_low, span.t_high);
  }
  return curve;
}

ToneCurve signal_linear_curve(uint16_t first, uint16_t last, std::span<const double> table,
                              const SpanBounds& span) {
  auto curve = empty_curve(first, last);
  for (size_t i = 0; i < curve.positions.size(); ++i) {
    const size_t raw = first + i;
    // The temperature still decides whether a count is valid, although the position comes from the
    // count itself.
    if (valid(table, raw))
      curve.positions[i] = linear_position(static_cast<double>(raw), span.raw_low, span.raw_high);
  }
  return curve;
}

// Works in two passes: the first stores running sums in positions, the second turns them into
// shares. Weights 2, 3 and 5 give the sums 2, 5 and 10; less the first weight, over a range of 8,
// they become 0, 0.375 and 1.
ToneCurve equalized_curve(uint16_t first, uint16_t last, std::span<const double> table,
                          const SpanBounds& span, std::span<const double> weights) {
  auto curve = empty_curve(first, last);
  // Cumulative weight of the valid values inside the span, in raw order.
  double total = 0.0;
  // -1 means that no positive weight has been met yet.
  double first_weight = -1.0;
  for (size_t i = 0; i < curve.positions.size(); ++i) {
    const size_t raw = first + i;
    if (!valid(table, raw)) continue;
    const auto value = static_cast<double>(raw);
    if (value < span.raw_low || value > span.raw_high) continue;
    const double w = raw < weights.size() ? weights[raw] : 0.0;
    total += w;
    if (first_weight < 0.0 && w > 0.0) first_weight = w;
    curve.positions[i] = static_cast<float>(total);
  }
  // The max keeps the -1 marker out of the range. Without it a span with no weight would get range
  // 1 and position 1 instead of the middle.
  const double range = total - std::max(first_weight, 0.0);
  for (size_t i = 0; i < curve.positions.size(); ++i) {
    const size_t raw = first + i;
    if (!valid(table, raw)) continue;
    const auto value = static_cast<double>(raw);
    auto& position = curve.positions[i];
    if (value < span.raw_low) {
      position = kBelow;
    } else if (value > span.raw_high) {
      position = kAbove;
    } else if (range <= 0.0) {
      // With one occupied count, or none, there is nothing to spread, so the whole span takes the
      // middle colour.
      position = 0.5f;
    } else {
      // Empty counts before the first occupied one come out negative; the clamp lifts them to 0,
      // as they would otherwise read as below the span.
      position = static_cast<float>(std::clamp((position - first_weight) / range, 0.0, 1.0));
    }
  }
  return curve;
}

void count_weights(const RawHistogram& histogram, std::vector<double>& weights) {
  weights.assign(histogram.counts.begin(), histogram.counts.end());
}

void plateau_weights(const RawHistogram& histogram, const SpanBounds& span, std::vector<double>& weights) {
  count_weights(histogram, weights);
  // ceil and floor keep the whole counts inside a fractional span: 100.4 to 103.7 covers 101 to
  // 103.
  const auto low = static_cast<size_t>(std::clamp(std::ceil(span.raw_low), 0.0, 65535.0));
  const auto high = static_cast<size_t>(std::clamp(std::floor(span.raw_high), 0.0, 65535.0));
  double total = 0.0;
  size_t occupied = 0;
  for (size_t raw = low; raw <= high && raw < weights.size(); ++raw) {
    if (weights[raw] <= 0.0) continue;
    total += weights[raw];
    ++occupied;
  }
  // Leaves the plain counts in place and avoids dividing by zero.
  if (occupied == 0) return;
  const double plateau = std::max(1.0, std::ceil(total / static_cast<double>(occupied)));
  // Counts of 10, 2 and 3 have the mean 5 and become 5, 2 and 3. Bins outside the span are clipped
  // too, though they do not affect the plateau.
  for (auto& w : weights) w = std::min(w, plateau);
}

std::vector<double> information_weights(std::span<const uint16_t> raw, int width, int height) {
  std::vector<double> weights(65536, 0.0);
  if (width <= 0 || height <= 0 || raw.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return weights;
  }
  // Coordinates past the border repeat the edge pixel, so the differences there span one pixel
  // instead of two.
  const auto at = [&](int x, int y) {
    return static_cast<int>(
        raw[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)]);
  };
  std::vector<double> gradient(static_cast<size_t>(width) * height);
  double sum = 0.0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double g = std::abs(at(x + 1, y) - at(x - 1, y)) + std::abs(at(x, y + 1) - at(x, y - 1));
      gradient[static_cast<size_t>(y) * width + x] = g;
      sum += g;
    }
  }
  const double mean = sum / static_cast<double>(gradient.size());
  // With a mean of 4, a pixel of gradient 8 adds 3 to its count's weight and a flat one adds 1. In
  // a picture without gradients the weights equal the pixel counts.
  for (size_t i = 0; i < gradient.size(); ++i)
    weights[raw[i]] += 1.0 + (mean > 0.0 ? gradient[i] / mean : 0.0);
  return weights;
}

}  // namespace quarn::render
