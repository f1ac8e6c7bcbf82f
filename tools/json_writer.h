#pragma once
// A small JSON text builder: values are appended in order, the caller opens
// and closes objects and arrays; commas and indentation are handled here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn_tool {

class JsonWriter {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The key of the next value inside an object.
  JsonWriter& key(std::string_view name);

  void value(std::string_view text);
  void value(const char* text) { value(std::string_view(text)); }
  void value(double number);  // non-finite numbers become null
  void value(int64_t number);
  void value(int32_t number) { value(static_cast<int64_t>(number)); }
  void value(uint64_t number);
  void value(bool flag);
  void null();
  // A number already written as JSON text; empty text becomes null.
  void number_text(std::string_view text);
  void pair(int32_t a, int32_t b);

  const std::string& text() const { return out_; }

 private:
  void before_value();
  void newline();

  std::string out_;
  // One entry per open container: whether it already holds a value.
  std::vector<bool> has_items_;
  bool after_key_ = false;
};

// A JSON string literal of `text`. Bytes that are not valid UTF-8 (a file
// name in another encoding) are replaced by U+FFFD, one per maximal invalid
// sequence, so the output is always valid JSON; such a name is shown, not
// kept byte for byte (the error output names the file as given).
std::string json_escape(std::string_view text);

}  // namespace quarn_tool
