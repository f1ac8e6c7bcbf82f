// Text forms of the value records, for logs and test output.
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "fff_parser/fff_parser.h"

namespace fff_parser {
namespace {

std::string single_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "'";
}

// Shortest text that reads back as the same double, with ".0" on whole numbers.
std::string number_text(double value) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string TextAnnotation::to_string() const {
  return "TextAnnotation(label=" + single_quoted(label) + ", value=" + single_quoted(value) + ")";
}

std::string MeterLinkReading::to_string() const {
  return "MeterLinkReading(description=" + single_quoted(description) + ", value=" + number_text(value) +
         ", unit=" + single_quoted(unit) + ", device=" + single_quoted(device) + ")";
}

}  // namespace fff_parser
