/*
 * Converts both ways between fractional raw counts and temperatures. The constructor finds the
 * first and last finite table entries; both conversions interpolate between them and extend beyond
 * them with slope_at, so outside the ends one undoes the other up to rounding. With no finite
 * entry, or for a NaN argument, they return NaN.
 */
#include "render/table_scale.h"

#include <cmath>
#include <limits>

namespace quarn::render {
namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TableScale::TableScale(std::span<const double> table) : table_(table) {
  size_t first = 0;
  while (first < table.size() && !std::isfinite(table[first])) ++first;
  // Keeps first_ = 1 and last_ = 0, which has_valid_range reads as an empty range.
  if (first == table.size()) return;
  size_t last = table.size() - 1;
  while (last > first && !std::isfinite(table[last])) --last;
  first_ = first;
  last_ = last;
}

double TableScale::slope_at(size_t lo) const noexcept {
  if (lo + 1 > last_) return 1.0;
  const double slope = table_[lo + 1] - table_[lo];
  // raw() divides by this slope, so a flat, falling or NaN step is replaced by 1.
  return slope > 0.0 ? slope : 1.0;
}

double TableScale::temperature(double raw) const noexcept {
  if (!has_valid_range() || std::isnan(raw)) return kNaN;
  const auto first = static_cast<double>(first_);
  const auto last = static_cast<double>(last_);
  if (raw <= first) return table_[first_] + (raw - first) * slope_at(first_);
  if (raw >= last) return table_[last_] + (raw - last) * slope_at(last_ > first_ ? last_ - 1 : first_);
  const auto lo = static_cast<size_t>(raw);
  const double f = raw - static_cast<double>(lo);
  // Returns before reading lo + 1, because a NaN neighbour would spoil the result even at weight
  // 0.
  if (f == 0.0) return table_[lo];
  return table_[lo] + (table_[lo + 1] - table_[lo]) * f;
}

double TableScale::raw(double temperature) const noexcept {
  if (!has_valid_range() || std::isnan(temperature)) return kNaN;
  if (temperature <= table_[first_]) return first_ + (temperature - table_[first_]) / slope_at(first_);
  if (temperature >= table_[last_]) {
    return last_ + (temperature - table_[last_]) / slope_at(last_ > first_ ? last_ - 1 : first_);
  }
  // Largest lo with table[lo] <= temperature (table_[first_] <= t < table_[last_]).
  size_t lo = first_;
  size_t hi = last_;
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    if (table_[mid] <= temperature) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  const double step = table_[hi] - table_[lo];
  // With 20.0 at count 100 and 20.5 at 101, a temperature of 20.2 gives 100.4.
  return static_cast<double>(lo) + (step > 0.0 ? (temperature - table_[lo]) / step : 0.0);
}

}  // namespace quarn::render
