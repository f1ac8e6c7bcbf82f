/*
 * Turns a JSON tree into text by recursion. json_text starts append at depth 0, append picks a
 * writer by the value's type, and the object and array writers call append again one level deeper.
 * They share one output string, and depth counts the open containers, so a closing bracket lines
 * up with the line that opened it.
 */
#include "json_output.h"

#include <charconv>
#include <cmath>

namespace quarn_tool {
namespace {

void append_float(std::string& out, double number) {
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(buffer, result.ptr);
}

// An empty array passes too and is written as []. A non-finite float still counts as a number, so
// 1 and NaN give [1, null] on one line, while a real null item spreads the array out.
bool holds_only_numbers(const Json& array) {
  for (const Json& item : array)
    if (!item.is_number()) return false;
  return true;
}

void append(std::string& out, const Json& value, int depth);

void newline(std::string& out, int depth) {
  out += '\n';
  out.append(2 * static_cast<size_t>(depth), ' ');
}

void append_object(std::string& out, const Json& object, int depth) {
  out += '{';
  bool first = true;
  for (const auto& [key, member] : object.items()) {
    if (!first) out += ',';
    first = false;
    newline(out, depth + 1);
    out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
    out += ": ";
    append(out, member, depth + 1);
  }
  // If first is still true nothing was written, and the object stays {} without a line break.
  if (!first) newline(out, depth);
  out += '}';
}

void append_array(std::string& out, const Json& array, int depth) {
  const bool one_line = holds_only_numbers(array);
  out += '[';
  bool first = true;
  for (const Json& item : array) {
    if (!first) out += one_line ? ", " : ",";
    first = false;
    if (!one_line) newline(out, depth + 1);
    append(out, item, depth + 1);
  }
  if (!first && !one_line) newline(out, depth);
  out += ']';
}

void append(std::string& out, const Json& value, int depth) {
  switch (value.type()) {
    case Json::value_t::object:
      return append_object(out, value, depth);
    case Json::value_t::array:
      return append_array(out, value, depth);
    case Json::value_t::number_float:
      return append_float(out, value.get<double>());
    default:
      // Texts are UTF-8 only: bytes that are not (a file name in another
      // encoding) become U+FFFD, one per maximal invalid sequence.
      out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::string json_text(const Json& value) {
  std::string out;
  append(out, value, 0);
  return out;
}

}  // namespace quarn_tool
