// White space in the UTF-8 texts stored in FFF records.
#pragma once

#include <cstddef>
#include <string_view>

namespace fff_parser {

// Byte length of the white-space character at pos of well-formed UTF-8 text,
// or 0 when there is none. White space is the Unicode set: ASCII tab to
// carriage return, the information separators 1C to 1F, space, NEL, no-break
// space and the Unicode space and line/paragraph separators.
std::size_t white_space_length(std::string_view text, std::size_t pos);

// The text without white space at either end.
std::string_view strip_white_space(std::string_view text);

}  // namespace fff_parser
