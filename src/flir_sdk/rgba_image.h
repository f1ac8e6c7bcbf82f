#pragma once
// A rendered picture: 8-bit red, green, blue, alpha per pixel, rows from the
// top, each row `stride` bytes of which the first 4 * width are pixels.
#include <cstdint>
#include <vector>

namespace flir_sdk {

struct RgbaImage {
  std::vector<uint8_t> bytes;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};

// The picture with rows cut to their first 4 * width bytes (stride 4 * width);
// a picture already packed comes back as it is.
RgbaImage packed_rows(RgbaImage image);

}  // namespace flir_sdk
