// A small JSON reader for the reference files of the samples (objects,
// arrays, numbers, strings, literals). Throws std::runtime_error on bad input.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarn::test {

// One value of any kind. `kind` tells which field counts: `text` for a string, `items` for an
// array, `members` for an object, and `number` for a number or, as 1 or 0, a boolean.
struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
  double number = 0.0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // Unlike std::map's own operator, a missing key throws and is not added. A value that is no
  // object has no members, so it throws as well.
  const JsonValue& operator[](const std::string& key) const {
    const auto it = members.find(key);
    if (it == members.end()) throw std::runtime_error("missing JSON key " + key);
    return it->second;
  }
  // A bad index throws std::out_of_range, which is not a std::runtime_error.
  const JsonValue& operator[](size_t index) const { return items.at(index); }
};

class JsonParser {
 public:
  explicit JsonParser(const std::string& text) : text_(text) {}

  JsonValue parse_document() {
    JsonValue value = parse_value();
    skip_space();
    if (pos_ != text_.size()) fail("trailing characters");
    return value;
  }

 private:
  [[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string("JSON: ") + what); }
  // The cast is needed because isspace is undefined for the negative values a plain char can have.
  void skip_space() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Skips white space but does not consume the character it returns, so afterwards pos_ stands on
  // that character. parse_value relies on this.
  char peek() {
    skip_space();
    if (pos_ >= text_.size()) fail("unexpected end");
    return text_[pos_];
  }
  void expect(char c) {
    if (peek() != c) fail("unexpected character");
    ++pos_;
  }
  std::string parse_string() {
    expect('"');
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      // Steps over the backslash and takes the next character as it stands, so an escaped quote
      // does not end the string.
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
      out.push_back(text_[pos_++]);
    }
    if (pos_ >= text_.size()) fail("unterminated string");
    ++pos_;
    return out;
  }
  JsonValue parse_value() {
    JsonValue value;
    const char c = peek();
    if (c == '{') {
      value.kind = JsonValue::Kind::object;
      ++pos_;
      // An empty object is handled here because the loop below expects at least one key.
      if (peek() == '}') return ++pos_, value;
      // The loop condition also consumes the comma: ++pos_ is never zero, so it does not change
      // the outcome of the test.
      do {
        std::string key = parse_string();
        expect(':');
        value.members[key] = parse_value();
      } while (peek() == ',' && ++pos_);
      expect('}');
    } else if (c == '[') {
      value.kind = JsonValue::Kind::array;
      ++pos_;
      if (peek() == ']') return ++pos_, value;
      do {
        value.items.push_back(parse_value());
      } while (peek() == ',' && ++pos_);
      expect(']');
    } else if (c == '"') {
      value.kind = JsonValue::Kind::string;
      value.text = parse_string();
    } else if (text_.compare(pos_, 4, "true") == 0 || text_.compare(pos_, 5, "false") == 0) {
      value.kind = JsonValue::Kind::boolean;
      value.number = text_[pos_] == 't' ? 1 : 0;
      pos_ += text_[pos_] == 't' ? 4 : 5;
    } else if (text_.compare(pos_, 4, "null") == 0) {
      // `kind` keeps its default, null.
      pos_ += 4;
    } else {
      value.kind = JsonValue::Kind::number;
      // strtod stops at the first character that does not belong to the number; if it has not
      // moved at all, there was no number.
      const char* start = text_.c_str() + pos_;
      char* end = nullptr;
      value.number = std::strtod(start, &end);
      if (end == start) fail("bad number");
      pos_ += static_cast<size_t>(end - start);
    }
    return value;
  }

  // A reference, not a copy: the text must outlive the parser, as it does in parse_json.
  const std::string& text_;
  size_t pos_ = 0;
};

inline JsonValue parse_json(const std::string& text) {
  return JsonParser(text).parse_document();
}

}  // namespace quarn::test
