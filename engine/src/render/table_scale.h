// Conversions along one image's raw -> temperature table (65,536 entries in
// the image's current unit, NaN for raw values without a valid temperature).
// The table rises with the raw value; between entries it is read linearly,
// beyond its valid ends it is extended along the slope of the end entries.
#pragma once

#include <span>

namespace quarn::render {

class TableScale {
 public:
  explicit TableScale(std::span<const double> table);

  bool has_valid_range() const noexcept { return first_ <= last_; }
  double temperature(double raw) const noexcept;
  double raw(double temperature) const noexcept;

 private:
  double slope_at(size_t lo) const noexcept;

  std::span<const double> table_;
  size_t first_ = 1;  // first and last finite entries; first_ > last_ when none
  size_t last_ = 0;
};

}  // namespace quarn::render
