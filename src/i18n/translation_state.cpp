// The process-wide catalogue and current language, and the lookup over them.
#include <utility>

#include "i18n/builtin_catalogue.h"
#include "i18n/i18n.h"
#include "i18n/named_format.h"

namespace quarn::i18n {
namespace {

constexpr std::string_view kEnglish = "en";

using Catalogue = std::map<std::string, TranslationTable, std::less<>>;

// emplace keeps the first text of a key that a built-in table repeats, unlike add_translation,
// where the later text replaces the earlier.
Catalogue make_builtin_catalogue() {
  Catalogue catalogue;
  for (const BuiltinTable& builtin : builtin_tables()) {
    TranslationTable& table = catalogue[std::string(builtin.code)];
    for (const CatalogueEntry& entry : builtin.entries) table.emplace(entry.key, entry.text);
  }
  return catalogue;
}

// Function-local so that the tables exist before any static initialiser
// elsewhere can look a text up.
Catalogue& _translations() {
  static Catalogue catalogue = make_builtin_catalogue();
  return catalogue;
}

std::string& _current_language() {
  static std::string code(kEnglish);
  return code;
}

// Dereferences the search result directly, so the built-in tables must include "en"; no function
// here removes a table once it is in.
const TranslationTable& english_table() {
  return _translations().find(kEnglish)->second;
}

// Searches anew on each call, so texts added later are seen without setting the language again.
const TranslationTable& current_table() {
  const Catalogue& catalogue = _translations();
  const auto current = catalogue.find(_current_language());
  return current != catalogue.end() ? current->second : english_table();
}

const std::string* find_text(const TranslationTable& table, std::string_view key) {
  const auto entry = table.find(key);
  return entry != table.end() ? &entry->second : nullptr;
}

}  // namespace

// Tries the current language, then English, then falls back to the key itself, so a missing text
// still shows something. TranslationFormatError from a malformed text passes through to the
// caller.
std::string t(std::string_view key, const NamedArgs& args) {
  const std::string* text = find_text(current_table(), key);
  if (text == nullptr) text = find_text(english_table(), key);
  std::string looked_up = text != nullptr ? *text : std::string(key);
  // Without arguments the text is not parsed at all: doubled braces stay doubled and a stray brace
  // does not throw.
  if (args.empty()) return looked_up;
  std::optional<std::string> substituted = format_named(looked_up, args);
  // An unfilled placeholder returns the text exactly as looked up, including the placeholders that
  // did have arguments.
  return substituted ? std::move(*substituted) : looked_up;
}

// An unknown code selects English, so a new language has to be added before it can be set.
void set_language(std::string_view code) {
  const Catalogue& catalogue = _translations();
  _current_language() = catalogue.contains(code) ? std::string(code) : std::string(kEnglish);
}

std::string get_language() {
  return _current_language();
}

std::vector<std::string> get_all_keys() {
  // std::string orders by unsigned bytes, which for UTF-8 is code-point order.
  std::vector<std::string> keys;
  keys.reserve(english_table().size());
  for (const auto& entry : english_table()) keys.push_back(entry.first);
  return keys;
}

// Merges into the language's table: given keys are replaced, the others stay, and an unknown code
// starts an empty table first.
void add_translation(std::string_view code, const TranslationTable& texts) {
  Catalogue& catalogue = _translations();
  auto table = catalogue.find(code);
  if (table == catalogue.end()) table = catalogue.emplace(std::string(code), TranslationTable{}).first;
  for (const auto& [key, text] : texts) table->second.insert_or_assign(key, text);
}

}  // namespace quarn::i18n
