/*
 * Turns the text of a TextInfo record into label and value pairs. find_text_fields locates the
 * quoted fields, a map keyed by the normalized index brings the two halves of an annotation
 * together, and _decode_text_escapes resolves the escapes of each field. The map's order is the
 * order of the result, so entries may stand in the record in any order.
 */
#include "fff_parser/text_info_decoder.h"

#include <map>
#include <optional>

#include "fff_parser/fff_directory.h"
#include "fff_parser/text_pattern.h"
#include "format_core/unicode_text.h"

namespace fff_parser {
namespace {

constexpr std::size_t ESCAPE_LENGTH = 5;  // backslash and four hexadecimal digits

std::optional<unsigned> hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// The code of the escape at pos, if a backslash and four hexadecimal digits stand there.
std::optional<char32_t> escape_at(std::string_view text, std::size_t pos) {
  // The caller may ask at the very end of the text, right after another escape. Testing pos
  // against the size first keeps the subtraction from wrapping.
  if (pos >= text.size() || text.size() - pos < ESCAPE_LENGTH || text[pos] != '\\') return std::nullopt;
  char32_t code = 0;
  for (std::size_t i = 1; i < ESCAPE_LENGTH; ++i) {
    const auto digit = hex_digit_value(text[pos + i]);
    if (!digit) return std::nullopt;
    // For the digits 00e9 the code grows 0, 0, 14, 14 * 16 + 9 = 233.
    code = code * 16 + *digit;
  }
  return code;
}

// Indexes compare as numbers of any length: without leading zeros, a shorter
// digit string is the smaller number.
struct NumericOrder {
  // By length 9 comes before 10, and by text 10 comes before 12; plain string order would put 10
  // before 9.
  bool operator()(const std::string& a, const std::string& b) const {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  }
};

// Makes 7 and 007 the same key, as NumericOrder requires. A string of zeros keeps one, so index 0
// has a key too.
std::string without_leading_zeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

}  // namespace

std::string _decode_text_escapes(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto code = escape_at(text, pos);
    if (!code) {
      // A backslash that starts no full escape is kept as it stands.
      decoded.push_back(text[pos]);
      ++pos;
      continue;
    }
    pos += ESCAPE_LENGTH;
    if (quarn::is_high_surrogate(*code)) {
      // pos already stands behind the first escape. The pair D83D, DE00 joins to U+1F600; if no
      // low surrogate follows, pos stays put and the next turn decodes whatever is there by
      // itself.
      const auto low = escape_at(text, pos);
      if (low && quarn::is_low_surrogate(*low)) {
        quarn::append_utf8(decoded, quarn::join_surrogates(*code, *low));
        pos += ESCAPE_LENGTH;
        continue;
      }
    }
    quarn::append_utf8(decoded, *code);  // a lone surrogate comes out as U+FFFD
  }
  return decoded;
}

std::vector<TextAnnotation> _parse_text_info(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                                             std::uint64_t length) {
  const ByteView block(bytes);
  if (!block.contains(offset, length) || length < TEXT_INFO_HEADER_SIZE) return {};
  const ByteView record = block.sub_view(offset, length);
  // The matches hold views into this string, so it must live until the loop over them ends.
  const std::string text =
      quarn::decode_utf8_lossy(record.clipped(TEXT_INFO_HEADER_SIZE, record.size()).bytes());

  std::map<std::string, TextAnnotation, NumericOrder> by_index;
  for (const TextFieldMatch& match : find_text_fields(text)) {
    // The first field of an index creates the annotation; a half that never turns up stays empty.
    TextAnnotation& annotation = by_index[without_leading_zeros(match.index_digits)];
    std::string& field = match.field == TextField::LABEL ? annotation.label : annotation.value;
    // Decoding comes after matching, so a quote written as the escape 0022 does not end its field.
    field = _decode_text_escapes(match.text);
  }
  std::vector<TextAnnotation> annotations;
  annotations.reserve(by_index.size());
  for (auto& [index, annotation] : by_index) annotations.push_back(std::move(annotation));
  return annotations;
}

}  // namespace fff_parser
