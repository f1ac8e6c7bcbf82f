/*
 * Completes a span from whichever pair of ends is known, taking the other pair from the table
 * scale so that both describe the same limits; without a valid table range the derived pair is
 * NaN.
 */
#include "render/span_bounds.h"

namespace quarn::render {

SpanBounds span_from_raw(double raw_low, double raw_high, const TableScale& scale) noexcept {
  return SpanBounds{raw_low, raw_high, scale.temperature(raw_low), scale.temperature(raw_high)};
}

SpanBounds span_from_temperatures(double t_low, double t_high, const TableScale& scale) noexcept {
  return SpanBounds{scale.raw(t_low), scale.raw(t_high), t_low, t_high};
}

std::optional<SpanBounds> data_span(const RawHistogram& histogram, const TableScale& scale) noexcept {
  if (!histogram.has_valid) return std::nullopt;
  return span_from_raw(histogram.min_valid, histogram.max_valid, scale);
}

}  // namespace quarn::render
