// Pieces of the start-up language choice, kept apart for testing.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace quarn::viewer {

// The supported code named by a text's first two characters, lower-cased.
std::optional<std::string> _supported_code(const QString& text);

// The first supported code among the lines of "defaults read -g AppleLanguages"
// output: each line trimmed of white space, then of '"', ',', '(', ')' and spaces.
std::optional<std::string> _code_from_apple_languages(const QString& output);

// The language part of a C library locale name ("de" of "de_DE.UTF-8");
// empty for the C and POSIX locales.
QString _c_locale_language(const char* locale_name);

}  // namespace quarn::viewer
