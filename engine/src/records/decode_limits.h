// The one rule every decoder applies before it allocates from a header's
// claims: decoded data cannot be much larger than the bytes it came from.
//
// Deflate expands at most about 1032 times; Huffman-coded JPEG spends at
// least one bit per 8 x 8 block and component (about 1024 decoded bytes per
// byte at best for progressive 4:2:0 colour, half that for baseline); JPEG-LS
// of a real thermal scene (sensor noise) stays far below. A header that
// claims more than kMaxExpansion decoded bytes per stored byte is forged or
// its data was cut off, and is refused before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <string>

namespace quarn {

inline constexpr uint64_t kMaxExpansion = 1100;

// Throws EngineError(ErrorCode::corrupt) "<what> of <encoded> bytes is too small
// for <holds>" when decoded_bytes > kMaxExpansion * encoded_bytes.
void require_plausible_expansion(uint64_t encoded_bytes, uint64_t decoded_bytes, const std::string& what,
                                 const std::string& holds);

}  // namespace quarn
