// Full-range BT.601 (JFIF) between 8-bit RGB and Y, Cb, Cr: the encoding of
// palette records, of the cameras' colour PNGs, of the YCbCr JFIF output and
// of isotherm fill colours. The engine's one conversion between the two.
#pragma once

#include <cstdint>

#include "render/rgb.h"

namespace quarn::render {

struct Ycbcr8 {
  uint8_t y = 0;
  uint8_t cb = 128;
  uint8_t cr = 128;
  friend bool operator==(const Ycbcr8&, const Ycbcr8&) = default;
};

// Each channel rounded to the nearest byte and clamped to 0..255.
Ycbcr8 ycbcr_from_rgb(Rgb8 c) noexcept;
Rgb8 rgb_from_ycbcr(Ycbcr8 c) noexcept;

}  // namespace quarn::render
