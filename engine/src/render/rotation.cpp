/*
 * Turns a picture by quarter turns by moving its pixels; an empty picture, code 0 and an unknown
 * code leave it as it was, without an error.
 */
#include "render/rotation.h"

#include <algorithm>
#include <utility>

namespace quarn::render {

bool is_rotation_code(int32_t code) noexcept {
  return code >= 0 && code <= 3;
}

void rotate_clockwise(RgbaImage& image, int32_t code) {
  const int w = image.width;
  const int h = image.height;
  if (image.empty() || code == 0 || !is_rotation_code(code)) return;
  if (code == 2) {
    // Reversing the whole row-major buffer moves (x, y) to (w - 1 - x, h - 1 - y), a half turn.
    std::reverse(image.pixels.begin(), image.pixels.end());
    return;
  }
  RgbaImage rotated;
  rotated.resize(h, w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // 90: source (x, y) lands at (h - 1 - y, x); 270: at (y, w - 1 - x).
      if (code == 1) {
        rotated.at(h - 1 - y, x) = image.at(x, y);
      } else {
        rotated.at(y, w - 1 - x) = image.at(x, y);
      }
    }
  }
  image = std::move(rotated);
}

}  // namespace quarn::render
