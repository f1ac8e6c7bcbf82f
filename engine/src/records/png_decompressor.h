// 16-bit greyscale PNG decoding (libpng) for raw thermal data.
#pragma once

#include <cstdint>
#include <vector>

#include "format_core/byte_view.h"

namespace quarn {

// Decodes a 16-bit single-channel PNG of exactly the expected size. Samples
// come as PNG defines them (big-endian); whether they need swapping is the
// caller's decision. Throws EngineError(ErrorCode::corrupt) naming what the PNG
// holds when it is damaged, of another size or not 16-bit grey.
std::vector<uint16_t> decode_png_gray16(ByteView png, int expected_width, int expected_height);

bool looks_like_png(ByteView bytes) noexcept;

}  // namespace quarn
