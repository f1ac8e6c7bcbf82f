// Global colour distributions: every raw value of [first, first + size) gets
// one palette position (0 = span minimum, 1 = span maximum, below 0 / above 1
// outside the span, NaN without a valid temperature). One curve serves every
// pixel, so colouring stays one table look-up per pixel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/raw_histogram.h"
#include "render/span_bounds.h"

namespace quarn::render {

struct ToneCurve {
  uint16_t first = 0;
  std::vector<float> positions;

  // Linear between neighbouring raw values (for filtered, non-integer raw).
  float at(double raw) const noexcept;
};

// Linear in temperature between the span ends.
ToneCurve temperature_linear_curve(uint16_t first, uint16_t last, std::span<const double> table,
                                   const SpanBounds& span);

// Linear in raw counts between the span ends (the camera's own mapping).
ToneCurve signal_linear_curve(uint16_t first, uint16_t last, std::span<const double> table,
                              const SpanBounds& span);

// Histogram equalisation inside the span: a raw value's position is the
// share of the weight at or below it, from 0 at the lowest occupied value to
// 1 at the highest. `weights` holds one weight per raw value (65,536).
ToneCurve equalized_curve(uint16_t first, uint16_t last, std::span<const double> table,
                          const SpanBounds& span, std::span<const double> weights);

// Weights of plain equalisation: the pixel counts. The weight functions
// fill `weights` (one per raw value), reusing its memory.
void count_weights(const RawHistogram& histogram, std::vector<double>& weights);

// Weights of plateau equalisation: counts clipped at the mean height of the
// occupied bins inside the span, so large uniform areas cannot eat the
// palette.
void plateau_weights(const RawHistogram& histogram, const SpanBounds& span, std::vector<double>& weights);

// Weights of information-weighted equalisation: every pixel counts
// 1 + its local gradient / the image's mean gradient, so values on edges and
// in textured areas get more of the palette than flat areas.
std::vector<double> information_weights(std::span<const uint16_t> raw, int width, int height);

}  // namespace quarn::render
