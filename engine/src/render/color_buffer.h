// A picture in one of the output colour spaces, rows of
// `stride` bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace quarn::render {

enum class ColorSpace : int32_t {
  undefined,
  ycbcr601,
  ycbcr_jfif,
  rgb,
  rgba,
  bgr,
  bgra,
  hsv,
  gray,
};

struct ColorBuffer {
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  int32_t bytes_per_pixel = 4;
  ColorSpace color_space = ColorSpace::rgba;
  std::vector<uint8_t> data;
};

}  // namespace quarn::render
