/*
 * Turns raw counts into palette positions while amplifying each pixel's difference from its local
 * mean. detail_enhanced_positions copies the counts into buffers.signal, blurs them into
 * buffers.base and looks up the curve for the plain value first, then for the amplified one if the
 * plain value lies in the span.
 */
#include "render/detail_enhancement.h"

#include <algorithm>
#include <cmath>

#include "render/box_blur.h"

namespace quarn::render {

DetailSettings detail_settings_for(DistributionMode distribution_mode) noexcept {
  switch (distribution_mode) {
    case DistributionMode::ade:
      return DetailSettings{1, 2.5};
    case DistributionMode::fsx:
      return DetailSettings{6, 8.0};
    default:
      return DetailSettings{2, 3.0};
  }
}

void detail_enhanced_positions(std::span<const uint16_t> raw, int width, int height, const ToneCurve& curve,
                               const DetailSettings& settings, DetailBuffers& buffers,
                               std::vector<float>& positions) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  positions.resize(count);
  auto& signal = buffers.signal;
  // When raw is shorter than the picture, the remaining pixels count as raw value 0.
  signal.assign(count, 0.0f);
  std::copy_n(raw.begin(), std::min(count, raw.size()), signal.begin());
  box_blur(signal, width, height, settings.radius, buffers.base, buffers.scratch);
  const auto& base = buffers.base;

  for (size_t i = 0; i < count; ++i) {
    const float own = curve.at(signal[i]);
    // Written as a negation so that NaN, which fails both comparisons, also takes this branch.
    if (!(own >= 0.0f && own <= 1.0f)) {  // outside the span or invalid
      positions[i] = own;
      continue;
    }
    // With gain 3, a signal of 110 over a base of 100 becomes 130.
    const double enhanced = base[i] + settings.gain * (static_cast<double>(signal[i]) - base[i]);
    const float position = curve.at(enhanced);
    positions[i] = std::isnan(position) ? own : std::clamp(position, 0.0f, 1.0f);
  }
}

}  // namespace quarn::render
