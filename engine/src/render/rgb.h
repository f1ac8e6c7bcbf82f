// 8-bit colours and the packed RGBA pixel the renderer works in: four bytes
// in memory order red, green, blue, alpha, whatever the host byte order.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace quarn::render {

struct Rgb8 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

inline uint32_t pack_rgba(Rgb8 c, uint8_t alpha = 255) noexcept {
  return std::bit_cast<uint32_t>(std::array<uint8_t, 4>{c.r, c.g, c.b, alpha});
}

inline Rgb8 unpack_rgb(uint32_t pixel) noexcept {
  const auto bytes = std::bit_cast<std::array<uint8_t, 4>>(pixel);
  return Rgb8{bytes[0], bytes[1], bytes[2]};
}

// BT.601 luma, 0..255.
inline double luma(Rgb8 c) noexcept {
  return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

inline uint8_t clamp_to_byte(double v) noexcept {
  if (!(v > 0.0)) return 0;  // also NaN
  if (v >= 255.0) return 255;
  return static_cast<uint8_t>(v + 0.5);
}

}  // namespace quarn::render
