// Local contrast enhancement (LCE): equalisation per tile of an up-to-8 x 8
// grid with clipped histograms (contrast limit 3 times the mean bin), the
// tile mappings blended bilinearly between tile centres so no seams show.
// Pixels outside the span keep their below/above position.
#pragma once

#include <span>
#include <vector>

#include "render/span_bounds.h"
#include "render/tone_curve.h"

namespace quarn::render {

// `span_curve` decides which pixels are inside the span (any global curve).
// Fills `positions` with one position per pixel.
void local_contrast_positions(std::span<const uint16_t> raw, int width, int height,
                              const ToneCurve& span_curve, const SpanBounds& span,
                              std::vector<float>& positions);

}  // namespace quarn::render
