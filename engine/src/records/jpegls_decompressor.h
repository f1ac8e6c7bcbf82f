// JPEG-LS decoding (CharLS) for raw thermal data.
#pragma once

#include <cstdint>
#include <vector>

#include "format_core/byte_view.h"

namespace quarn {

// Decodes a single-component JPEG-LS stream of 9..16 bits per sample and of
// exactly the expected size into native counts. Bytes after the last
// end-of-image marker (zero padding) are ignored. Throws
// EngineError(ErrorCode::corrupt), before allocating or decoding anything, for a
// stream without an end-of-image marker (cut off) and for one too small for
// the expected size (the rule of records/decode_limits.h).
std::vector<uint16_t> decode_jpegls_gray16(ByteView stream, int expected_width, int expected_height);
// The same into `samples`, reusing its buffer.
void decode_jpegls_gray16_into(ByteView stream, int expected_width, int expected_height,
                               std::vector<uint16_t>& samples);

bool looks_like_jpegls(ByteView bytes);

}  // namespace quarn
