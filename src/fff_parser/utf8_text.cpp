/*
 * Recognizes white space by decoding whole code points, since some of it takes more than one byte
 * in UTF-8. Both functions step by the decoded length, so pos must stand on the first byte of a
 * character.
 */
#include "fff_parser/utf8_text.h"

#include <algorithm>

#include "format_core/unicode_text.h"

namespace fff_parser {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::size_t white_space_length(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const quarn::DecodedCodePoint decoded = quarn::decode_utf8_at(text, pos);
  return is_white_space(decoded.code_point) ? decoded.length : 0;
}

std::string_view strip_white_space(std::string_view text) {
  // These start values hold if only white space is found, and begin < end then fails. For an a and
  // a b between single spaces they become 1 and 3.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const quarn::DecodedCodePoint decoded = quarn::decode_utf8_at(text, pos);
    if (!is_white_space(decoded.code_point)) {
      begin = std::min(begin, pos);
      end = pos + decoded.length;
    }
    pos += decoded.length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

}  // namespace fff_parser
