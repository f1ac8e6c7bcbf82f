// Substitution of named placeholders ({name}) in a looked-up text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "i18n/i18n.h"

namespace quarn::i18n {

// The text with every {name} replaced by its argument and every doubled brace
// made single; std::nullopt when a placeholder is positional or has no
// argument. Throws TranslationFormatError for an unmatched single brace, which
// is checked over the whole text before any placeholder is resolved.
std::optional<std::string> format_named(std::string_view text, const NamedArgs& args);

}  // namespace quarn::i18n
