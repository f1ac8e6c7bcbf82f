// UTF-8 helpers for the texts stored in FFF records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fff_parser {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes bytes as UTF-8 into well-formed UTF-8: each maximal ill-formed
// subsequence becomes one U+FFFD, as Unicode recommends.
std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes);

// Appends a code point as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
void append_utf8(std::string& text, char32_t code_point);

// Byte length of the white-space character at pos of well-formed UTF-8 text,
// or 0 when there is none. White space is the Unicode set: ASCII tab to
// carriage return, the information separators 1C to 1F, space, NEL, no-break
// space and the Unicode space and line/paragraph separators.
std::size_t white_space_length(std::string_view text, std::size_t pos);

// The text without white space at either end.
std::string_view strip_white_space(std::string_view text);

}  // namespace fff_parser
