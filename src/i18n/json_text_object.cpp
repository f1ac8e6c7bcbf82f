#include "i18n/json_text_object.h"

#include <nlohmann/json.hpp>
#include <string>

namespace quarn::i18n {
namespace {

using Json = nlohmann::json;

// Takes the members of the top-level object as they are read and stops at the
// first value that is not a text, so a hostile file builds nothing nested.
class TextObjectReader : public nlohmann::json_sax<Json> {
 public:
  TranslationTable table;
  std::string error;

  bool start_object(std::size_t) override {
    if (depth_ == 0) return ++depth_, true;
    return reject_value();
  }
  bool key(string_t& name) override {
    key_ = name;
    return true;
  }
  bool string(string_t& text) override {
    if (depth_ == 0) return reject_value();
    table.insert_or_assign(key_, text);
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool null() override { return reject_value(); }
  bool boolean(bool) override { return reject_value(); }
  bool number_integer(number_integer_t) override { return reject_value(); }
  bool number_unsigned(number_unsigned_t) override { return reject_value(); }
  bool number_float(number_float_t, const string_t&) override { return reject_value(); }
  bool binary(binary_t&) override { return reject_value(); }
  bool start_array(std::size_t) override { return reject_value(); }
  bool end_array() override { return reject_value(); }

  bool parse_error(std::size_t byte, const std::string&,
                   const nlohmann::detail::exception& problem) override {
    error = "invalid JSON at byte " + std::to_string(byte) + ": " + reason_of(problem.what());
    return false;
  }

 private:
  bool reject_value() {
    error = depth_ == 0 ? "expected an object" : "the value of \"" + key_ + "\" is not a text";
    return false;
  }

  // "[json.exception.parse_error.101] parse error at line 1, column 2: reason"
  // gives "reason".
  static std::string reason_of(const std::string& message) {
    const std::size_t at = message.find(": ");
    return at == std::string::npos ? message : message.substr(at + 2);
  }

  int depth_ = 0;
  std::string key_;
};

}  // namespace

TranslationTable parse_json_text_object(std::string_view json) {
  // The JSON reader takes a NUL byte for the end of its input; in JSON text
  // it is never valid (inside a string it would have to be escaped).
  if (const std::size_t nul = json.find('\0'); nul != std::string_view::npos)
    throw TranslationFileError("invalid JSON at byte " + std::to_string(nul) + ": NUL byte");
  TextObjectReader reader;
  const bool complete = Json::sax_parse(json, &reader, nlohmann::json::input_format_t::json, true, false);
  if (!complete) throw TranslationFileError(reader.error.empty() ? "invalid JSON" : reader.error);
  return std::move(reader.table);
}

}  // namespace quarn::i18n
