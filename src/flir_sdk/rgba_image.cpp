/*
 * Drops the padding after each row's pixels by copying the rows into a tighter buffer.
 */
#include "flir_sdk/rgba_image.h"

#include <algorithm>
#include <cstddef>

namespace flir_sdk {

RgbaImage packed_rows(RgbaImage image) {
  const size_t row_bytes = static_cast<size_t>(image.width) * 4;
  if (static_cast<size_t>(image.stride) == row_bytes) return image;
  std::vector<uint8_t> rows(row_bytes * static_cast<size_t>(image.height));
  for (int32_t r = 0; r < image.height; ++r) {
    // With width 3 and stride 16, row 1 is read from byte 16 and written at byte 12. The source
    // must hold row_bytes from each row's start.
    const auto source = image.bytes.begin() + static_cast<std::ptrdiff_t>(r) * image.stride;
    std::copy_n(source, row_bytes, rows.begin() + static_cast<std::ptrdiff_t>(r * row_bytes));
  }
  return RgbaImage{std::move(rows), image.width, image.height, static_cast<int32_t>(row_bytes)};
}

}  // namespace flir_sdk
