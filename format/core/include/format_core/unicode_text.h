// The one UTF-8 / UTF-16 codec of the readers. Outside texts are decoded
// lossily: every ill-formed piece becomes U+FFFD, as Unicode recommends
// (one per maximal ill-formed subpart), and the result is well-formed UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format_core/byte_view.h"

namespace quarn {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point read from UTF-8: U+FFFD over an ill-formed subpart.
struct DecodedCodePoint {
  char32_t code_point = kReplacementCharacter;
  size_t length = 1;  // bytes consumed, at least one
  bool well_formed = false;
};

// The code point at `pos` (< text.size()).
DecodedCodePoint decode_utf8_at(std::string_view text, size_t pos);

// UTF-8 in, well-formed UTF-8 out.
std::string decode_utf8_lossy(std::string_view bytes);
std::string decode_utf8_lossy(std::span<const uint8_t> bytes);

// ASCII in, UTF-8 out: each byte above 0x7F becomes U+FFFD.
std::string decode_ascii_lossy(std::string_view bytes);

// True when the bytes are strict UTF-8: no overlong forms, no surrogate
// codes, nothing above U+10FFFF, no truncated sequence.
bool is_valid_utf8(std::string_view bytes);

// Appends a code point as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
void append_utf8(std::string& text, char32_t code_point);

// A high and a low surrogate joined into the code point they encode.
constexpr bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool is_low_surrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr char32_t join_surrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// UTF-16 code units in the view's byte order, `size` bytes from `offset`,
// up to the first NUL unit; a lone surrogate becomes U+FFFD.
std::string decode_utf16(ByteView units, uint64_t offset, uint64_t size);

// UTF-8 (decoded lossily) as UTF-16 code units, without a terminating NUL.
std::vector<uint16_t> encode_utf16(std::string_view utf8);

}  // namespace quarn
