// JPEG-LS encoding (CharLS) of raw thermal counts, as .csq recordings store
// them: one component, 16 bits, lossless (NEAR = 0), so every reader gets the
// counts back exactly.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quarn {

// Appends the stream to `out`. Throws EngineError(ErrorCode::internal) when
// CharLS fails (it cannot for a consistent size).
void encode_jpegls_gray16(std::span<const uint16_t> counts, int width, int height, std::vector<uint8_t>& out);

}  // namespace quarn
