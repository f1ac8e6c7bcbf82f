/*
 * Checks how span_bar_state turns an image's temperature limits and an optional colour span into
 * the whole-number limits and handle positions of the span bar, and the values at its labels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "span_limits.h"

namespace quarn::viewer {
namespace {

struct SpanCase {
  const char* what;
  double data_min, data_max;
  std::optional<std::pair<double, double>> span;  // none: automatic span on
  // In tenths of a degree, cut toward zero. The limits reach 10 beyond the data and the span
  // together: with data from 21.37 and a span from 15.0, lower is 150 - 10 = 140. A span of 0 to 0
  // counts as not set.
  int lower, upper, low, high;
  double low_value, high_value;
};

TEST(SpanBarStateTest, LimitsHandlesAndLabelsFromStatisticsAndSpan) {
  const std::vector<SpanCase> cases = {
      {"no stored span", 21.37, 35.82, std::pair{0.0, 0.0}, 203, 368, 213, 358, 21.37, 35.82},
      {"automatic span", 21.37, 35.82, std::nullopt, 203, 368, 213, 358, 21.37, 35.82},
      {"stored span wider than the data", 21.37, 35.82, std::pair{15.0, 40.0}, 140, 410, 150, 400, 15.0,
       40.0},
      {"stored span inside the data", 21.37, 35.82, std::pair{25.0, 30.0}, 203, 368, 250, 300, 25.0, 30.0},
      {"below zero truncates toward zero", -5.37, 12.0, std::pair{0.0, 0.0}, -63, 130, -53, 120, -5.37, 12.0},
      {"kelvin", 294.52, 308.97, std::pair{0.0, 0.0}, 2935, 3099, 2945, 3089, 294.52, 308.97},
      {"one end zero is a real span", 20.0, 30.0, std::pair{0.0, 25.0}, -10, 310, 0, 250, 0.0, 25.0},
  };
  for (const auto& c : cases) {
    const SpanBarState state = span_bar_state(c.data_min, c.data_max, c.span);
    EXPECT_EQ(state.lower, c.lower) << c.what;
    EXPECT_EQ(state.upper, c.upper) << c.what;
    EXPECT_EQ(state.low, c.low) << c.what;
    EXPECT_EQ(state.high, c.high) << c.what;
    EXPECT_DOUBLE_EQ(state.low_value, c.low_value) << c.what;
    EXPECT_DOUBLE_EQ(state.high_value, c.high_value) << c.what;
  }
}

TEST(SpanBarStateTest, ValuesNoImageHoldsStayDefined) {
  // NaN falls back to 0, so lower is 0 - 10. The huge maximum stops at 10000000 before the margin
  // is added.
  const SpanBarState state = span_bar_state(std::nan(""), 1e300, std::nullopt);
  EXPECT_EQ(state.lower, -10);
  EXPECT_EQ(state.upper, 10000010);
}

}  // namespace
}  // namespace quarn::viewer
