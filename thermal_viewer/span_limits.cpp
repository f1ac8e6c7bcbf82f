#include "span_limits.h"

#include <algorithm>
#include <cmath>

namespace quarn::viewer {

namespace {

// Degrees to tenths, cut toward zero. Values no image holds (NaN, beyond a
// million degrees) are pinned so the conversion to int stays defined.
int tenths(double value) {
  const double scaled = std::trunc(value * 10.0);
  if (std::isnan(scaled)) return 0;
  return static_cast<int>(std::clamp(scaled, -1e7, 1e7));
}

}  // namespace

SpanBarState span_bar_state(double data_min, double data_max, std::optional<std::pair<double, double>> span) {
  SpanBarState state;
  state.lower = tenths(data_min) - 10;
  state.upper = tenths(data_max) + 10;
  state.low_value = data_min;
  state.high_value = data_max;
  if (span) {
    if (!(span->first == 0.0 && span->second == 0.0)) {
      state.low_value = span->first;
      state.high_value = span->second;
    }
    state.lower = std::min(state.lower, tenths(state.low_value) - 10);
    state.upper = std::max(state.upper, tenths(state.high_value) + 10);
  }
  state.low = tenths(state.low_value);
  state.high = tenths(state.high_value);
  return state;
}

}  // namespace quarn::viewer
