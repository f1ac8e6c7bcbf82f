#include "i18n/json_text_object.h"

#include <cstdint>
#include <string>

#include "format_core/unicode_text.h"

namespace quarn::i18n {
namespace {

class JsonTextObjectParser {
 public:
  explicit JsonTextObjectParser(std::string_view json) : json_(json) {}

  TranslationTable parse() {
    TranslationTable table;
    skip_whitespace();
    expect('{', "expected an object");
    skip_whitespace();
    if (!consume('}')) {
      do {
        skip_whitespace();
        if (peek() != '"') fail("expected a member name");
        std::string key = parse_string();
        skip_whitespace();
        expect(':', "expected ':'");
        skip_whitespace();
        if (peek() != '"') fail("the value of \"" + key + "\" is not a text");
        table.insert_or_assign(std::move(key), parse_string());
        skip_whitespace();
      } while (consume(','));
      expect('}', "expected ',' or '}'");
    }
    skip_whitespace();
    if (pos_ != json_.size()) fail("unexpected content after the object");
    return table;
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    throw TranslationFileError("invalid JSON at byte " + std::to_string(pos_) + ": " + reason);
  }

  // '\0' at the end: it never matches what the grammar expects there.
  char peek() const { return pos_ < json_.size() ? json_[pos_] : '\0'; }
  bool at_end() const { return pos_ >= json_.size(); }

  bool consume(char c) {
    if (at_end() || json_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  void expect(char c, const char* reason) {
    if (!consume(c)) fail(reason);
  }

  void skip_whitespace() {
    while (!at_end() &&
           (json_[pos_] == ' ' || json_[pos_] == '\t' || json_[pos_] == '\n' || json_[pos_] == '\r'))
      ++pos_;
  }

  std::string parse_string() {
    expect('"', "expected '\"'");
    std::string text;
    while (true) {
      if (at_end()) fail("unterminated string");
      const char c = json_[pos_];
      if (c == '"') {
        ++pos_;
        return text;
      }
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in string");
      if (c == '\\') {
        ++pos_;
        parse_escape(text);
      } else {
        text += c;
        ++pos_;
      }
    }
  }

  void parse_escape(std::string& text) {
    if (at_end()) fail("unterminated escape");
    const char c = json_[pos_++];
    switch (c) {
      case '"':
        text += '"';
        return;
      case '\\':
        text += '\\';
        return;
      case '/':
        text += '/';
        return;
      case 'b':
        text += '\b';
        return;
      case 'f':
        text += '\f';
        return;
      case 'n':
        text += '\n';
        return;
      case 'r':
        text += '\r';
        return;
      case 't':
        text += '\t';
        return;
      case 'u':
        quarn::append_utf8(text, parse_unicode_escape());
        return;
      default:
        --pos_;
        fail("invalid escape");
    }
  }

  // After "\u": one code unit, or a high and low surrogate pair joined.
  std::uint32_t parse_unicode_escape() {
    const std::uint32_t unit = parse_hex4();
    if (unit >= 0xDC00 && unit <= 0xDFFF) fail("lone low surrogate");
    if (unit < 0xD800 || unit > 0xDBFF) return unit;
    if (!consume('\\') || !consume('u')) fail("high surrogate without its low half");
    const std::uint32_t low = parse_hex4();
    if (low < 0xDC00 || low > 0xDFFF) fail("high surrogate without its low half");
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }

  std::uint32_t parse_hex4() {
    std::uint32_t value = 0;
    for (int digit = 0; digit < 4; ++digit) {
      const char c = peek();
      std::uint32_t nibble = 0;
      if (c >= '0' && c <= '9') {
        nibble = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        nibble = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        nibble = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        fail("expected four hexadecimal digits");
      }
      value = (value << 4) | nibble;
      ++pos_;
    }
    return value;
  }

  std::string_view json_;
  std::size_t pos_ = 0;
};

}  // namespace

TranslationTable parse_json_text_object(std::string_view json) {
  return JsonTextObjectParser(json).parse();
}

}  // namespace quarn::i18n
