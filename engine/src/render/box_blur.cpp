#include "render/box_blur.h"

#include <algorithm>
#include <cstddef>

namespace quarn::render {
namespace {

// One pass along lines of `count` samples `step` apart, starting at `start`.
void blur_line(const float* in, float* out, size_t count, size_t step, int radius) {
  const auto n = static_cast<long>(count);
  const auto sample = [&](long i) { return in[static_cast<size_t>(std::clamp(i, 0L, n - 1)) * step]; };
  double sum = 0.0;
  for (long i = -radius; i <= radius; ++i) sum += sample(i);
  const double scale = 1.0 / (2.0 * radius + 1.0);
  for (long i = 0; i < n; ++i) {
    out[static_cast<size_t>(i) * step] = static_cast<float>(sum * scale);
    sum += sample(i + radius + 1) - sample(i - radius);
  }
}

}  // namespace

std::vector<float> box_blur(std::span<const float> image, int width, int height, int radius) {
  const auto w = static_cast<size_t>(std::max(width, 0));
  const auto h = static_cast<size_t>(std::max(height, 0));
  std::vector<float> rows(w * h);
  std::vector<float> result(w * h);
  if (w == 0 || h == 0 || image.size() < w * h) return result;
  for (size_t y = 0; y < h; ++y) blur_line(image.data() + y * w, rows.data() + y * w, w, 1, radius);
  for (size_t x = 0; x < w; ++x) blur_line(rows.data() + x, result.data() + x, h, w, radius);
  return result;
}

}  // namespace quarn::render
