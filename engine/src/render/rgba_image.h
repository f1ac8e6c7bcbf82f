// A picture in packed RGBA pixels (see rgb.h), rows top to bottom, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarn::render {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  void resize(int w, int h) {
    width = w;
    height = h;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  }
  bool empty() const noexcept { return width <= 0 || height <= 0; }
  uint32_t& at(int x, int y) noexcept { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t at(int x, int y) const noexcept { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace quarn::render
