/*
 * Builds JSON text front to back in one string. Each value, key and opening bracket first goes
 * through before_value, which writes the comma and line break that are due. A stack with one flag
 * per open container supplies both that decision and the indentation. The caller must pair each
 * begin with its end and call key before each member's value.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "flir_sdk/check_error.h"

namespace quarn_tool {

std::string json_escape(std::string_view raw) {
  // JSON text is UTF-8: bytes that are not (a file name in another encoding)
  // become U+FFFD, each maximal invalid sequence one replacement character.
  const std::string text = flir_sdk::decode_utf8_lossy(raw);
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x",
                        static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::newline() {
  out_ += '\n';
  out_.append(2 * has_items_.size(), ' ');
}

void JsonWriter::before_value() {
  // The key has already written the comma and line break, so its value follows on the same line.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // A value outside all containers gets no separator.
  if (has_items_.empty()) return;
  if (has_items_.back()) out_ += ',';
  has_items_.back() = true;
  newline();
}

JsonWriter& JsonWriter::key(std::string_view name) {
  before_value();
  out_ += json_escape(name);
  out_ += ": ";
  after_key_ = true;
  return *this;
}

void JsonWriter::begin_object() {
  before_value();
  out_ += '{';
  has_items_.push_back(false);
}

void JsonWriter::end_object() {
  const bool had_items = has_items_.back();
  // Popped before the line break, so that the closing bracket is indented one level less than the
  // items.
  has_items_.pop_back();
  if (had_items) newline();
  out_ += '}';
}

void JsonWriter::begin_array() {
  before_value();
  out_ += '[';
  has_items_.push_back(false);
}

void JsonWriter::end_array() {
  const bool had_items = has_items_.back();
  has_items_.pop_back();
  if (had_items) newline();
  out_ += ']';
}

void JsonWriter::value(std::string_view text) {
  before_value();
  out_ += json_escape(text);
}

void JsonWriter::value(double number) {
  before_value();
  if (!std::isfinite(number)) {
    out_ += "null";
    return;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  out_.append(buffer, result.ptr);
}

void JsonWriter::value(int64_t number) {
  before_value();
  out_ += std::to_string(number);
}

void JsonWriter::value(uint64_t number) {
  before_value();
  out_ += std::to_string(number);
}

void JsonWriter::value(bool flag) {
  before_value();
  out_ += flag ? "true" : "false";
}

// The text goes out without quotes or escapes, so it must already be valid JSON.
void JsonWriter::number_text(std::string_view text) {
  before_value();
  if (text.empty())
    out_ += "null";
  else
    out_ += text;
}

void JsonWriter::null() {
  before_value();
  out_ += "null";
}

void JsonWriter::pair(int32_t a, int32_t b) {
  before_value();
  out_ += "[" + std::to_string(a) + ", " + std::to_string(b) + "]";
}

}  // namespace quarn_tool
