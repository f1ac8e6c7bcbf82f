// Translations: the process-wide catalogue of per-language tables, the current
// language, and the lookup `t` through which every user-visible text goes.
//
// The state is process-wide and unsynchronised: call from one thread (the
// viewer's GUI thread). Texts are UTF-8.
#pragma once

#include <array>
#include <concepts>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::i18n {

// A language the user interface offers: its code and its name in itself.
struct SupportedLanguage {
  std::string_view code;
  std::string_view native_name;
};

// In the order of the Language menu. Languages added at run time are not listed.
inline constexpr std::array<SupportedLanguage, 6> SUPPORTED_LANGUAGES = {{
    {"en", "English"},
    {"de", "Deutsch"},
    {"fi", "Suomi"},
    {"ja", "日本語"},
    {"es", "Español"},
    {"fr", "Français"},
}};

// Integers that print as numbers; bool and the character types do not.
template <typename T>
concept DecimalInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// The value of one named argument, held in its plain text form: a text as it
// is, an integer in decimal.
class TranslationArg {
 public:
  TranslationArg(std::string text) : text_(std::move(text)) {}
  TranslationArg(std::string_view text) : text_(text) {}
  TranslationArg(const char* text) : text_(text) {}
  template <DecimalInteger Number>
  TranslationArg(Number number) : text_(std::to_string(number)) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct NamedArg {
  std::string name;
  TranslationArg value;
};

// Written at the call site as {{"current", 3}, {"total", 12}}. When a name is
// given twice, the later value counts.
using NamedArgs = std::vector<NamedArg>;

// Key to text, as one language's table holds them.
using TranslationTable = std::map<std::string, std::string, std::less<>>;

// A text with an unmatched single brace, looked up with named arguments.
class TranslationFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A translation file that cannot be read, is not strict UTF-8 JSON, or does
// not hold one object of texts.
class TranslationFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of `key` in the current language, else in English, else the key
// itself. An existing entry is used also when empty.
//
// Without arguments the text comes back untouched (doubled braces stay
// doubled). With arguments each {name} is replaced and a doubled brace stands
// for one brace; arguments the text does not use are ignored. If the text
// names a placeholder without an argument, or holds a positional one ({} or
// {0}), the text comes back unsubstituted. Placeholders with a conversion or
// format specification ({name:>5}, {name!r}) are not supported and count as
// names without an argument. Throws TranslationFormatError for an unmatched
// single brace.
std::string t(std::string_view key, const NamedArgs& args = {});

// Makes `code` current if the catalogue has a table under exactly that code
// (case matters); any other code makes "en" current. Never fails.
void set_language(std::string_view code);

std::string get_language();

// All keys of the English table, in ascending code-point order.
std::vector<std::string> get_all_keys();

// Sets every given key in the table of `code`, creating the table if needed;
// other keys keep their texts.
void add_translation(std::string_view code, const TranslationTable& texts);

// Reads a JSON object of key to text and adds it under `code`. The file must
// be strict UTF-8 without a byte-order mark, and every member's value a text.
// Throws TranslationFileError otherwise; the catalogue changes only after the
// whole file has been accepted.
void load_translations_from_file(std::string_view code, const std::filesystem::path& path);

}  // namespace quarn::i18n
