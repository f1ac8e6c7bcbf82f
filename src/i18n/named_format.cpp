/*
 * Fills named placeholders in two passes: the text is first cut into literal runs and
 * placeholders, then the pieces are joined with the arguments in place. A bad brace therefore
 * throws before an argument is looked up, and one placeholder that cannot be filled gives up the
 * whole result, not just its own part. The pieces are views into the caller's text, which must
 * outlive them.
 */
#include "i18n/named_format.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace quarn::i18n {
namespace {

struct Literal {
  std::string_view text;
};
struct Placeholder {
  std::string_view name;
};
using Piece = std::variant<Literal, Placeholder>;

[[noreturn]] void throw_unmatched(char brace, std::size_t offset) {
  throw TranslationFormatError("Single '" + std::string(1, brace) + "' at offset " + std::to_string(offset) +
                               " in translated text");
}

// Splits the text into literal runs and placeholders, so that a malformed text
// fails the same way wherever its faulty brace stands.
std::vector<Piece> split_pieces(std::string_view text) {
  std::vector<Piece> pieces;
  std::size_t literal_start = 0;
  std::size_t i = 0;
  auto close_literal = [&](std::size_t end) {
    if (end > literal_start) pieces.push_back(Literal{text.substr(literal_start, end - literal_start)});
  };
  while (i < text.size()) {
    const char c = text[i];
    const bool doubled = i + 1 < text.size() && text[i + 1] == c;
    if (c == '}') {
      if (!doubled) throw_unmatched('}', i);
      close_literal(i + 1);  // keeps one brace of the pair
      i += 2;
      literal_start = i;
    } else if (c == '{' && doubled) {
      close_literal(i + 1);
      i += 2;
      literal_start = i;
    } else if (c == '{') {
      // Stopping at either brace catches an opening brace inside a name: "{a{b}" meets the second
      // '{' at offset 2 and throws for offset 0.
      const std::size_t close = text.find_first_of("{}", i + 1);
      if (close == std::string_view::npos || text[close] == '{') throw_unmatched('{', i);
      close_literal(i);
      // In "Hi {who}!" i is 3 and close is 7, so the name is the 3 characters from offset 4 and
      // scanning resumes at 8.
      pieces.push_back(Placeholder{text.substr(i + 1, close - i - 1)});
      i = close + 1;
      literal_start = i;
    } else {
      ++i;
    }
  }
  close_literal(text.size());
  return pieces;
}

bool is_positional(std::string_view name) {
  // all_of is true for an empty range, which is how "{}" counts as positional along with "{0}".
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const TranslationArg* find_arg(const NamedArgs& args, std::string_view name) {
  const TranslationArg* found = nullptr;
  for (const NamedArg& arg : args) {
    // The loop runs on after a match, so the last of several arguments with one name wins.
    if (arg.name == name) found = &arg.value;
  }
  return found;
}

}  // namespace

std::optional<std::string> format_named(std::string_view text, const NamedArgs& args) {
  std::string result;
  result.reserve(text.size());
  for (const Piece& piece : split_pieces(text)) {
    if (const auto* literal = std::get_if<Literal>(&piece)) {
      result += literal->text;
      continue;
    }
    const std::string_view name = std::get<Placeholder>(piece).name;
    // Empty or all-digit names are positional, which named arguments never fill.
    const TranslationArg* value = is_positional(name) ? nullptr : find_arg(args, name);
    if (value == nullptr) return std::nullopt;
    result += value->text();
  }
  return result;
}

}  // namespace quarn::i18n
