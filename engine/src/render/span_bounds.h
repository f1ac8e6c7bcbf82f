// The temperature span the palette covers, as raw counts and as temperatures
// in the image's current unit. Pixels below raw_low / t_low are below the
// span, above raw_high / t_high above it.
#pragma once

#include <optional>

#include "render/raw_histogram.h"
#include "render/table_scale.h"

namespace quarn::render {

struct SpanBounds {
  double raw_low = 0.0;
  double raw_high = 0.0;
  double t_low = 0.0;
  double t_high = 0.0;
  friend bool operator==(const SpanBounds&, const SpanBounds&) = default;
};

SpanBounds span_from_raw(double raw_low, double raw_high, const TableScale& scale) noexcept;
SpanBounds span_from_temperatures(double t_low, double t_high, const TableScale& scale) noexcept;

// The data's own range (valid pixels), or nothing when no pixel is valid.
std::optional<SpanBounds> data_span(const RawHistogram& histogram, const TableScale& scale) noexcept;

}  // namespace quarn::render
