// Decoding of the embedded visual photo: a JPEG file, or a PNG whose three
// channels hold Y, Cb, Cr. Throws EngineError(ACS_ERR_CORRUPT) for damaged
// data and ACS_ERR_UNSUPPORTED for any other format.
#pragma once

#include <cstdint>
#include <span>

#include "render/rgba_image.h"

namespace quarn::render {

// Largest photo accepted, in pixels (guards memory against a forged header).
inline constexpr uint64_t kMaxVisualPixels = 64ull * 1024 * 1024;

RgbaImage decode_visual_photo(std::span<const uint8_t> bytes);

RgbaImage decode_jpeg(std::span<const uint8_t> bytes);
// Channels as stored, then converted from (Y, Cb, Cr) when `ycbcr` is set.
RgbaImage decode_png(std::span<const uint8_t> bytes, bool ycbcr);

}  // namespace quarn::render
