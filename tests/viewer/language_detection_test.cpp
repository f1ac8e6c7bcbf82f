/*
 * Checks three ways of reading a language out of text: from the first two letters of a locale-like
 * code, from a bracketed list of Apple language preferences, and from a C locale name, where the
 * first two give no value when nothing supported is found and the third gives an empty string.
 */
#include <gtest/gtest.h>

#include "language_detection.h"

namespace quarn::viewer {
namespace {

TEST(SupportedCodeTest, FirstTwoCharactersLowerCased) {
  const std::vector<std::pair<QString, std::optional<std::string>>> cases = {
      {"fi_FI", "fi"},     {"DE", "de"},       {"ja-JP", "ja"},     {"en", "en"},    {"sv_SE", std::nullopt},
      {"C", std::nullopt}, {"", std::nullopt}, {"f", std::nullopt}, {"Fr_CA", "fr"},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(_supported_code(text), code) << text.toStdString();
}

// The list is read in order of preference: sv is not supported, so fi is taken before en is
// reached. Entries may be quoted or bare, and a blank line does not matter.
TEST(AppleLanguagesTest, UnsupportedFirstPreferenceFallsThrough) {
  EXPECT_EQ(_code_from_apple_languages("(\n    \"sv-SE\",\n    \"fi-FI\",\n    \"en-US\"\n)\n"), "fi");
  EXPECT_EQ(_code_from_apple_languages("(\n    ja,\n    en\n)"), "ja");
  EXPECT_EQ(_code_from_apple_languages("(\n\n    \"pt-BR\"\n)"), std::nullopt);
  EXPECT_EQ(_code_from_apple_languages(""), std::nullopt);
}

TEST(CLocaleLanguageTest, LanguagePartOfTheLocaleName) {
  const std::vector<std::pair<const char*, QString>> cases = {
      {"de_DE.UTF-8", "de"}, {"fr_FR@euro", "fr"}, {"es.UTF-8", "es"}, {"C", ""},
      {"POSIX", ""},         {"C.UTF-8", ""},      {nullptr, ""},
  };
  for (const auto& [name, language] : cases)
    EXPECT_EQ(_c_locale_language(name), language) << (name ? name : "null");
}

}  // namespace
}  // namespace quarn::viewer
