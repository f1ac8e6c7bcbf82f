/*
 * Converts single colours between RGB and YCbCr, with chroma centred on 128.
 */
#include "render/ycbcr.h"

namespace quarn::render {

Ycbcr8 ycbcr_from_rgb(Rgb8 c) noexcept {
  const double y = luma(c);
  // Greys give 128 for both; pure blue reaches 128 + 127.5, which the clamp brings to 255.
  return Ycbcr8{clamp_to_byte(y), clamp_to_byte(128.0 + (c.b - y) / 1.772),
                clamp_to_byte(128.0 + (c.r - y) / 1.402)};
}

Rgb8 rgb_from_ycbcr(Ycbcr8 c) noexcept {
  const double cb = c.cb - 128.0;
  const double cr = c.cr - 128.0;
  return Rgb8{clamp_to_byte(c.y + 1.402 * cr), clamp_to_byte(c.y - 0.344136 * cb - 0.714136 * cr),
              clamp_to_byte(c.y + 1.772 * cb)};
}

}  // namespace quarn::render
