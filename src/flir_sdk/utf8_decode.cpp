/*
 * Replaces bytes that are invalid in UTF-8 or ASCII with U+FFFD. The UTF-8 path walks the text by
 * asking sequence_length for the next step, whose sign tells whether to copy or replace, while the
 * ASCII path judges each byte alone.
 */
#include "flir_sdk/utf8_decode.h"

#include <cstddef>
#include <cstdint>

namespace flir_sdk {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of a well-formed sequence starting at `pos`, or the length of its
// maximal invalid prefix (at least 1) negated.
int sequence_length(std::string_view bytes, size_t pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(pos);
  if (lead < 0x80) return 1;
  int length = 0;
  uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Rules out overlong forms, as 0x90 does for lead 0xF0.
    if (lead == 0xE0) low = 0xA0;
    // Keeps out the surrogates U+D800 to U+DFFF.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // Caps the result at U+10FFFF.
    if (lead == 0xF4) high = 0x8F;
  } else {
    // A stray continuation byte, or a lead that no valid sequence has (C0, C1, F5 and up).
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    if (pos + k >= bytes.size()) return -k;
    const uint8_t next = byte(pos + k);
    const uint8_t lo = k == 1 ? low : 0x80;
    const uint8_t hi = k == 1 ? high : 0xBF;
    // For E2 82 41 the third byte fails at k = 2, giving -2: one replacement, then "A" is read
    // afresh.
    if (next < lo || next > hi) return -k;
  }
  return length;
}

}  // namespace

std::string utf8_replace_invalid(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) {
    const int length = sequence_length(bytes, pos);
    if (length > 0) {
      out.append(bytes.substr(pos, static_cast<size_t>(length)));
      pos += static_cast<size_t>(length);
    } else {
      out.append(kReplacement);
      // At least one byte is consumed, so the loop always ends.
      pos += static_cast<size_t>(-length);
    }
  }
  return out;
}

std::string ascii_replace_invalid(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    if (static_cast<uint8_t>(c) < 0x80) {
      out.push_back(c);
    } else {
      out.append(kReplacement);
    }
  }
  return out;
}

}  // namespace flir_sdk
