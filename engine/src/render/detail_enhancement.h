// Distributions that work per pixel rather than per raw value. Each splits
// the raw image into a base layer (a box mean) and a detail layer
// (raw - base), amplifies the detail in raw counts and maps base + gain x
// detail through a global curve:
//   DDE  5x5 base, detail x3, plateau equalisation: fine structure stands
//        out while the palette still follows the scene's histogram.
//   ADE  3x3 base, detail x2.5, plateau equalisation: adaptive detail on
//        the finest scale only.
//   FSX  13x13 base, detail x8, linear in raw counts: a smooth base under
//        strong detail.
// Pixels outside the span keep their below/above position; amplified values
// beyond the span ends saturate at the palette ends.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/distribution_mode.h"
#include "render/span_bounds.h"
#include "render/tone_curve.h"

namespace quarn::render {

struct DetailSettings {
  int radius = 2;     // of the mean that makes the base layer
  double gain = 3.0;  // of the detail layer
};

DetailSettings detail_settings_for(DistributionMode distribution_mode) noexcept;

// Working memory kept between renderings.
struct DetailBuffers {
  std::vector<float> signal;
  std::vector<float> base;
  std::vector<float> scratch;
};

// `curve` maps raw values to positions; it must cover every raw value of
// the image. Fills `positions` with one position per pixel.
void detail_enhanced_positions(std::span<const uint16_t> raw, int width, int height, const ToneCurve& curve,
                               const DetailSettings& settings, DetailBuffers& buffers,
                               std::vector<float>& positions);

}  // namespace quarn::render
