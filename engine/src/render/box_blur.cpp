/*
 * Averages a square window in two passes: each row of the image is blurred into rows, then rows is
 * blurred down its columns into result. Both passes keep running sums in double, adding the
 * entering sample and subtracting the leaving one at each step. Indices are clamped, so edge
 * samples repeat and the divisor stays 2 radius + 1 everywhere.
 */
#include "render/box_blur.h"

#include <algorithm>
#include <cstddef>

namespace quarn::render {
namespace {

// count must be at least 1, as std::clamp needs an upper bound no lower than 0; box_blur returns
// early for empty sizes.
size_t clamped(long i, size_t count) {
  return static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(count) - 1));
}

// Running mean along one row.
void blur_row(std::span<const float> in, std::span<float> out, int radius) {
  const size_t n = in.size();
  double sum = 0.0;
  // With radius 1 the row 3, 6, 9 starts at 3 + 3 + 6 = 12, mean 4; the next step adds 9 and drops
  // the repeated 3, giving 18, mean 6.
  for (long i = -radius; i <= radius; ++i) sum += in[clamped(i, n)];
  const double scale = 1.0 / (2.0 * radius + 1.0);
  for (size_t i = 0; i < n; ++i) {
    out[i] = static_cast<float>(sum * scale);
    const auto at = static_cast<long>(i);
    sum += in[clamped(at + radius + 1, n)] - in[clamped(at - radius, n)];
  }
}

}  // namespace

std::vector<float> box_blur(std::span<const float> image, int width, int height, int radius) {
  std::vector<float> result;
  std::vector<float> scratch;
  box_blur(image, width, height, radius, result, scratch);
  return result;
}

void box_blur(std::span<const float> image, int width, int height, int radius, std::vector<float>& result,
              std::vector<float>& rows) {
  const auto w = static_cast<size_t>(std::max(width, 0));
  const auto h = static_cast<size_t>(std::max(height, 0));
  // image must not view result or rows, since both are resized before it is read.
  rows.resize(w * h);
  result.assign(w * h, 0.0f);
  if (w == 0 || h == 0 || image.size() < w * h) return;
  const std::span<float> rows_view(rows);
  for (size_t y = 0; y < h; ++y) blur_row(image.subspan(y * w, w), rows_view.subspan(y * w, w), radius);

  // Vertical pass row by row with one running sum per column, so memory is
  // read in order.
  const auto row = [&](long y) { return rows_view.subspan(clamped(y, h) * w, w); };
  std::vector<double> sums(w, 0.0);
  for (long y = -radius; y <= radius; ++y) {
    const auto r = row(y);
    for (size_t x = 0; x < w; ++x) sums[x] += r[x];
  }
  const double scale = 1.0 / (2.0 * radius + 1.0);
  for (size_t y = 0; y < h; ++y) {
    float* out = result.data() + y * w;
    for (size_t x = 0; x < w; ++x) out[x] = static_cast<float>(sums[x] * scale);
    const auto entering = row(static_cast<long>(y) + radius + 1);
    const auto leaving = row(static_cast<long>(y) - radius);
    for (size_t x = 0; x < w; ++x) sums[x] += entering[x] - leaving[x];
  }
}

}  // namespace quarn::render
