// The entries of a TextInfo record's text: a dot, a decimal index, a dot,
// "label" or "value", white space, "unicode", white space and the field's
// text in double quotes.
#pragma once

#include <string_view>
#include <vector>

namespace fff_parser {

// The entry pattern as a regular expression. find_text_fields matches it by
// hand, because backtracking regex engines recurse once per character of
// "[^"]*" and overflow the stack on long quoted texts. \d is an ASCII digit;
// \s is Unicode white space (see white_space_length).
inline constexpr std::string_view _TEXT_PATTERN = R"re(\.(\d+)\.(label|value)\s+unicode\s+"([^"]*)")re";

enum class TextField { LABEL, VALUE };

// One match; the views point into the searched text.
struct TextFieldMatch {
  std::string_view index_digits;
  TextField field = TextField::LABEL;
  std::string_view text;  // between the quotes, escapes not yet decoded
};

// All matches of _TEXT_PATTERN in well-formed UTF-8 text, left to right and
// without overlaps. Runs in time linear in the text.
std::vector<TextFieldMatch> find_text_fields(std::string_view text);

}  // namespace fff_parser
