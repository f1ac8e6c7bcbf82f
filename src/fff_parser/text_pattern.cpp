/*
 * Finds the label and value entries in a text by trying a match at each dot that lies outside an
 * entry already found. TextPatternMatcher works through the pattern token by token, its take_
 * helpers moving a shared position forward only when their token is there. The results are views,
 * so nothing is copied and the text must outlive them.
 */
#include "fff_parser/text_pattern.h"

#include <optional>

#include "fff_parser/utf8_text.h"

namespace fff_parser {
namespace {

constexpr std::string_view LABEL_WORD = "label";
constexpr std::string_view VALUE_WORD = "value";
constexpr std::string_view UNICODE_WORD = "unicode";

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

// Every step of the pattern has one way to match (no class of a repeated
// token overlaps the token after it), so matching needs no backtracking.
class TextPatternMatcher {
 public:
  // The last quote is looked up once, so that match_at can tell at once that a closing quote is
  // missing. Searching for it from each unclosed entry would read the rest of the text again and
  // again.
  explicit TextPatternMatcher(std::string_view text) : text_(text), last_quote_(text.rfind('"')) {}

  // The match starting at start, and the position just past it.
  std::optional<std::pair<TextFieldMatch, std::size_t>> match_at(std::size_t start) const {
    std::size_t pos = start;
    TextFieldMatch match;
    if (!take_char(pos, '.')) return std::nullopt;
    const std::size_t digits_begin = pos;
    while (pos < text_.size() && is_ascii_digit(text_[pos])) ++pos;
    if (pos == digits_begin) return std::nullopt;
    match.index_digits = text_.substr(digits_begin, pos - digits_begin);
    if (!take_char(pos, '.')) return std::nullopt;
    // The word is compared as a prefix; a longer word such as labels fails at the white space
    // required next.
    if (take_word(pos, LABEL_WORD)) {
      match.field = TextField::LABEL;
    } else if (take_word(pos, VALUE_WORD)) {
      match.field = TextField::VALUE;
    } else {
      return std::nullopt;
    }
    if (!take_white_space(pos) || !take_word(pos, UNICODE_WORD) || !take_white_space(pos))
      return std::nullopt;
    if (!take_char(pos, '"')) return std::nullopt;
    // pos is just past the opening quote, so a last quote before it is that opening one or an
    // earlier one. Past this test the search for the closing quote cannot fail.
    if (last_quote_ == std::string_view::npos || last_quote_ < pos) return std::nullopt;
    const std::size_t closing_quote = text_.find('"', pos);
    // Two quotes side by side give an empty text, which is still a match.
    match.text = text_.substr(pos, closing_quote - pos);
    // For .1.label unicode "a.b" the text is a.b, the closing quote stands at 21 and the position
    // returned is 22.
    return std::make_pair(match, closing_quote + 1);
  }

 private:
  bool take_char(std::size_t& pos, char c) const {
    if (pos >= text_.size() || text_[pos] != c) return false;
    ++pos;
    return true;
  }

  bool take_word(std::size_t& pos, std::string_view word) const {
    // substr throws when pos is beyond the end, but pos moves only over matched characters and so
    // is at most the size.
    if (text_.substr(pos).substr(0, word.size()) != word) return false;
    pos += word.size();
    return true;
  }

  // One or more white-space characters.
  bool take_white_space(std::size_t& pos) const {
    const std::size_t begin = pos;
    while (const std::size_t length = white_space_length(text_, pos)) pos += length;
    return pos > begin;
  }

  std::string_view text_;
  std::size_t last_quote_;
};

}  // namespace

std::vector<TextFieldMatch> find_text_fields(std::string_view text) {
  const TextPatternMatcher matcher(text);
  std::vector<TextFieldMatch> matches;
  std::size_t start = text.find('.');
  while (start != std::string_view::npos) {
    if (const auto found = matcher.match_at(start)) {
      matches.push_back(found->first);
      // Going on behind the closing quote keeps a dot inside a quoted text from starting an entry.
      start = text.find('.', found->second);
    } else {
      // Moving on by one dot only matters for input like ..1.label, where the entry starts at the
      // second dot.
      start = text.find('.', start + 1);
    }
  }
  return matches;
}

}  // namespace fff_parser
