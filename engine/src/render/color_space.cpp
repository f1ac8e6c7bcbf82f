/*
 * Rewrites a packed RGBA picture in the requested byte layout. convert_to_color_space takes the
 * pixel size from bytes_per_pixel, where 0 also marks an unsupported space, sizes the output with
 * no padding between rows, and then copies the memory whole for RGBA or runs write_pixel on each
 * pixel. The switches in bytes_per_pixel and write_pixel must agree, because the target pointer
 * advances by the reported size whatever was written.
 */
#include "render/color_space.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/engine_error.h"
#include "render/rgb.h"
#include "render/ycbcr.h"

namespace quarn::render {
namespace {

void write_hsv(Rgb8 c, uint8_t* out) {
  const int max = std::max({c.r, c.g, c.b});
  const int min = std::min({c.r, c.g, c.b});
  const int delta = max - min;
  double hue = 0.0;  // degrees
  // A grey pixel has no hue; it keeps 0 and skips the division by delta.
  if (delta > 0) {
    if (max == c.r) {
      hue = 60.0 * (static_cast<double>(c.g - c.b) / delta);
    } else if (max == c.g) {
      hue = 60.0 * (2.0 + static_cast<double>(c.b - c.r) / delta);
    } else {
      hue = 60.0 * (4.0 + static_cast<double>(c.r - c.g) / delta);
    }
    // Only the red branch can go negative, when blue exceeds green: (255, 0, 128) gives about
    // -30.1 degrees, which becomes 329.9.
    if (hue < 0.0) hue += 360.0;
  }
  out[0] = clamp_to_byte(hue * 255.0 / 360.0);
  out[1] = max > 0 ? clamp_to_byte(255.0 * delta / max) : 0;
  out[2] = static_cast<uint8_t>(max);
}

void write_pixel(Rgb8 c, ColorSpace color_space, uint8_t* out) {
  switch (color_space) {
    case ColorSpace::rgb:
      out[0] = c.r, out[1] = c.g, out[2] = c.b;
      break;
    case ColorSpace::bgr:
      out[0] = c.b, out[1] = c.g, out[2] = c.r;
      break;
    case ColorSpace::bgra:
      // Alpha is written as opaque here, while the RGBA copy keeps the source's own byte.
      out[0] = c.b, out[1] = c.g, out[2] = c.r, out[3] = 255;
      break;
    case ColorSpace::gray:
      out[0] = clamp_to_byte(luma(c));
      break;
    case ColorSpace::ycbcr_jfif: {
      const Ycbcr8 v = ycbcr_from_rgb(c);
      out[0] = v.y, out[1] = v.cb, out[2] = v.cr;
      break;
    }
    case ColorSpace::ycbcr601:
      // The three factors add up to 219, so black gives 16 and white 235.
      out[0] = clamp_to_byte(16.0 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255.0);
      out[1] = clamp_to_byte(128.0 + (-37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255.0);
      out[2] = clamp_to_byte(128.0 + (112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255.0);
      break;
    case ColorSpace::hsv:
      write_hsv(c, out);
      break;
    default:
      break;
  }
}

}  // namespace

int32_t bytes_per_pixel(ColorSpace color_space) noexcept {
  switch (color_space) {
    case ColorSpace::rgba:
    case ColorSpace::bgra:
      return 4;
    case ColorSpace::rgb:
    case ColorSpace::bgr:
    case ColorSpace::ycbcr601:
    case ColorSpace::ycbcr_jfif:
    case ColorSpace::hsv:
      return 3;
    case ColorSpace::gray:
      return 1;
    default:
      return 0;
  }
}

void convert_to_color_space(const RgbaImage& image, ColorSpace color_space, ColorBuffer& out) {
  const int32_t bpp = bytes_per_pixel(color_space);
  if (bpp == 0)
    throw EngineError(ErrorCode::invalid_argument,
                      "unsupported colour space " + std::to_string(static_cast<int32_t>(color_space)));
  out.width = image.width;
  out.height = image.height;
  out.bytes_per_pixel = bpp;
  out.stride = image.width * bpp;
  out.color_space = color_space;
  out.data.resize(static_cast<size_t>(out.stride) * static_cast<size_t>(image.height));
  if (color_space == ColorSpace::rgba) {
    // The length comes from width and height, so pixels must hold at least width * height entries.
    std::memcpy(out.data.data(), image.pixels.data(), out.data.size());
    return;
  }
  uint8_t* target = out.data.data();
  for (const uint32_t pixel : image.pixels) {
    write_pixel(unpack_rgb(pixel), color_space, target);
    target += bpp;
  }
}

}  // namespace quarn::render
