/*
 * Converts between UTF-8, UTF-16 and code points, with U+FFFD standing in for malformed input. The
 * UTF-8 readers share decode_utf8_at, which handles one code point or one broken sequence per
 * call, and they advance by the length it reports. The functions that build UTF-8 text write their
 * replacements through append_utf8.
 */
#include "format_core/unicode_text.h"

namespace quarn {
namespace {

// Lead-byte facts of well-formed UTF-8: how many continuation bytes follow and
// which range the first of them may take (ruling out overlong forms,
// surrogates and values past U+10FFFF).
struct LeadByteRule {
  unsigned continuation_count = 0;
  uint8_t first_low = 0x80;
  uint8_t first_high = 0xBF;
  // The payload bits of the lead byte; each continuation byte shifts them up and adds six more.
  char32_t initial_bits = 0;
};

// Returns false, with `rule` untouched, for 0x80 to 0xC1 and 0xF5 to 0xFF, which cannot start a
// well-formed sequence. 0xED has to be tested before the range 0xE1 to 0xEF that contains it, or
// surrogates would pass.
bool lead_byte_rule(uint8_t lead, LeadByteRule& rule) {
  if (lead >= 0xC2 && lead <= 0xDF)
    rule = {1, 0x80, 0xBF, char32_t(lead & 0x1F)};
  else if (lead == 0xE0)
    rule = {2, 0xA0, 0xBF, char32_t(lead & 0x0F)};
  else if (lead == 0xED)
    rule = {2, 0x80, 0x9F, char32_t(lead & 0x0F)};
  else if (lead >= 0xE1 && lead <= 0xEF)
    rule = {2, 0x80, 0xBF, char32_t(lead & 0x0F)};
  else if (lead == 0xF0)
    rule = {3, 0x90, 0xBF, char32_t(lead & 0x07)};
  else if (lead >= 0xF1 && lead <= 0xF3)
    rule = {3, 0x80, 0xBF, char32_t(lead & 0x07)};
  else if (lead == 0xF4)
    rule = {3, 0x80, 0x8F, char32_t(lead & 0x07)};
  else
    return false;
  return true;
}

}  // namespace

// `pos` must be below text.size(), as the lead byte is read without a check.
DecodedCodePoint decode_utf8_at(std::string_view text, size_t pos) {
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
  const uint8_t lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  LeadByteRule rule;
  // The defaults of DecodedCodePoint are the result here; their length must not be 0, or the loops
  // advancing by it would never end.
  if (!lead_byte_rule(lead, rule)) return {};
  char32_t code_point = rule.initial_bits;
  size_t length = 1;
  for (unsigned i = 0; i < rule.continuation_count; ++i) {
    const size_t at = pos + length;
    if (at >= text.size()) return {kReplacementCharacter, length, false};
    const uint8_t low = i == 0 ? rule.first_low : 0x80;
    const uint8_t high = i == 0 ? rule.first_high : 0xBF;
    // The length leaves out the offending byte, so it is decoded afresh: E2 82 41 gives one U+FFFD
    // for two bytes, then "A".
    if (byte(at) < low || byte(at) > high) return {kReplacementCharacter, length, false};
    // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    code_point = (code_point << 6) | (byte(at) & 0x3F);
    ++length;
  }
  return {code_point, length, true};
}

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t pos = 0; pos < bytes.size();) {
    const DecodedCodePoint decoded = decode_utf8_at(bytes, pos);
    if (decoded.well_formed) {
      text.append(bytes.substr(pos, decoded.length));
    } else {
      append_utf8(text, kReplacementCharacter);
    }
    pos += decoded.length;
  }
  return text;
}

std::string decode_utf8_lossy(std::span<const uint8_t> bytes) {
  return decode_utf8_lossy(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string decode_ascii_lossy(std::string_view bytes) {
  std::string text;
  // Only a first estimate: a replaced byte takes three bytes in the result.
  text.reserve(bytes.size());
  for (const char c : bytes) {
    if (static_cast<uint8_t>(c) < 0x80) {
      text.push_back(c);
    } else {
      append_utf8(text, kReplacementCharacter);
    }
  }
  return text;
}

bool is_valid_utf8(std::string_view bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    const DecodedCodePoint decoded = decode_utf8_at(bytes, pos);
    if (!decoded.well_formed) return false;
    pos += decoded.length;
  }
  return true;
}

void append_utf8(std::string& text, char32_t c) {
  // Surrogates have no UTF-8 form, so this keeps the output well-formed for every input value.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (c >> 6)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (c >> 12)));
    text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (c >> 18)));
    text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string decode_utf16(ByteView units, uint64_t offset, uint64_t size) {
  std::string text;
  // `size` counts bytes; an odd last byte is ignored, and a zero unit ends the text early.
  for (uint64_t i = 0; i + 1 < size; i += 2) {
    const char32_t unit = units.u16_at(offset + i);
    if (unit == 0) break;
    // The second unit must also lie within `size`; a high surrogate at the very end is handled as
    // a lone one.
    if (is_high_surrogate(unit) && i + 3 < size) {
      const char32_t low = units.u16_at(offset + i + 2);
      if (is_low_surrogate(low)) {
        append_utf8(text, join_surrogates(unit, low));
        // Together with the loop's own step this passes both units of the pair.
        i += 2;
        continue;
      }
    }
    append_utf8(text, unit);  // a lone surrogate becomes U+FFFD
  }
  return text;
}

std::vector<uint16_t> encode_utf16(std::string_view utf8) {
  std::vector<uint16_t> units;
  for (size_t pos = 0; pos < utf8.size();) {
    const DecodedCodePoint decoded = decode_utf8_at(utf8, pos);
    pos += decoded.length;
    char32_t c = decoded.code_point;
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten bits 0xDE00.
      c -= 0x10000;
      units.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      units.push_back(static_cast<uint16_t>(c));
    }
  }
  return units;
}

}  // namespace quarn
