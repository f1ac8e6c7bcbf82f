// Fuzz target of the translation-file reader: the checks a loaded file goes
// through (no byte-order mark, strict UTF-8, one JSON object of texts), then
// named-argument substitution on every text read.
//
// Rejection must come as TranslationFileError (or TranslationFormatError
// from substitution); any other exception escapes and stops the run. Every
// key and text accepted must be valid UTF-8, since escapes are decoded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "format_core/unicode_text.h"
#include "i18n/i18n.h"
#include "i18n/json_text_object.h"
#include "i18n/named_format.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

void require_utf8(std::string_view text, const char* what) {
  if (quarn::is_valid_utf8(text)) return;
  std::fprintf(stderr, "accepted %s is not UTF-8 (%zu bytes)\n", what, text.size());
  std::abort();
}

void substitute(const std::string& text) {
  static const quarn::i18n::NamedArgs args = {{"name", "x"}, {"count", 3}, {"file", "{}"}};
  try {
    if (const auto formatted = quarn::i18n::format_named(text, args))
      require_utf8(*formatted, "substitution");
  } catch (const quarn::i18n::TranslationFormatError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.starts_with(kUtf8ByteOrderMark) || !quarn::is_valid_utf8(bytes)) return 0;
  try {
    const quarn::i18n::TranslationTable table = quarn::i18n::parse_json_text_object(bytes);
    for (const auto& [key, text] : table) {
      require_utf8(key, "key");
      require_utf8(text, "text");
      substitute(text);
    }
  } catch (const quarn::i18n::TranslationFileError&) {
  }
  return 0;
}
