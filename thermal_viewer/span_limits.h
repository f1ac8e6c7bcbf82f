// The span bar's arithmetic: slider limits and handles from the data range and
// the span in force, in tenths of a degree of the current unit.
#pragma once

#include <optional>
#include <utility>

namespace quarn::viewer {

struct SpanBarState {
  int lower = 0;           // slider minimum
  int upper = 0;           // slider maximum
  int low = 0;             // low handle
  int high = 0;            // high handle
  double low_value = 0.0;  // the temperatures the labels show
  double high_value = 0.0;
};

// `span` is the image's span when automatic span is off: none, or (0.0, 0.0),
// stands for "no stored span" and the data range is used. One degree of
// margin on each side of both the data range and the span.
SpanBarState span_bar_state(double data_min, double data_max, std::optional<std::pair<double, double>> span);

}  // namespace quarn::viewer
