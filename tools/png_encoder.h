#pragma once
// A rendered picture as the bytes of an 8-bit RGBA PNG file (libpng).
#include <cstdint>
#include <vector>

#include "flir_sdk/rgba_image.h"

namespace quarn_tool {

// Throws std::runtime_error with libpng's reason.
std::vector<uint8_t> encode_png(const flir_sdk::RgbaImage& picture);

}  // namespace quarn_tool
