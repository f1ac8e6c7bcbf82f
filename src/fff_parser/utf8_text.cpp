#include "fff_parser/utf8_text.h"

#include <algorithm>

#include "fff_parser/byte_view.h"

namespace fff_parser {
namespace {

struct DecodedCodePoint {
  char32_t code_point = REPLACEMENT_CHARACTER;
  std::size_t length = 1;  // bytes consumed, at least one
};

// Lead-byte facts of well-formed UTF-8: how many continuation bytes follow and
// which range the first of them may take (ruling out overlong forms,
// surrogates and values past U+10FFFF).
struct LeadByteRule {
  unsigned continuation_count = 0;
  std::uint8_t first_low = 0x80;
  std::uint8_t first_high = 0xBF;
  char32_t initial_bits = 0;
};

bool lead_byte_rule(std::uint8_t lead, LeadByteRule& rule) {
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

// Decodes the code point at pos; an ill-formed sequence yields U+FFFD over its
// maximal subpart (the lead byte and the continuation bytes that fit).
DecodedCodePoint decode_at(const ByteView& bytes, std::uint64_t pos) {
  const std::uint8_t lead = bytes.u8(pos);
  if (lead < 0x80) return {lead, 1};
  LeadByteRule rule;
  if (!lead_byte_rule(lead, rule)) return {REPLACEMENT_CHARACTER, 1};
  char32_t code_point = rule.initial_bits;
  std::size_t length = 1;
  for (unsigned i = 0; i < rule.continuation_count; ++i) {
    const std::uint64_t at = pos + length;
    if (at >= bytes.size()) return {REPLACEMENT_CHARACTER, length};
    const std::uint8_t byte = bytes.u8(at);
    const std::uint8_t low = i == 0 ? rule.first_low : 0x80;
    const std::uint8_t high = i == 0 ? rule.first_high : 0xBF;
    if (byte < low || byte > high) return {REPLACEMENT_CHARACTER, length};
    code_point = (code_point << 6) | (byte & 0x3F);
    ++length;
  }
  return {code_point, length};
}

DecodedCodePoint decode_at(std::string_view text, std::size_t pos) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(text.data());
  return decode_at(ByteView(std::span<const std::uint8_t>(first, text.size())), pos);
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes) {
  const ByteView view(bytes);
  std::string text;
  text.reserve(bytes.size());
  for (std::uint64_t pos = 0; pos < view.size();) {
    const DecodedCodePoint decoded = decode_at(view, pos);
    append_utf8(text, decoded.code_point);
    pos += decoded.length;
  }
  return text;
}

void append_utf8(std::string& text, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = REPLACEMENT_CHARACTER;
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

std::size_t white_space_length(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const DecodedCodePoint decoded = decode_at(text, pos);
  return is_white_space(decoded.code_point) ? decoded.length : 0;
}

std::string_view strip_white_space(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedCodePoint decoded = decode_at(text, pos);
    if (!is_white_space(decoded.code_point)) {
      begin = std::min(begin, pos);
      end = pos + decoded.length;
    }
    pos += decoded.length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

}  // namespace fff_parser
