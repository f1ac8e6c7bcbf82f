/*
 * Exercises the lookup through its public functions: which table answers for a key, how named
 * arguments fill a text, which codes can be selected and what adding texts changes. Most cases run
 * on a fixture that registers a language of its own, filled with awkward brace patterns, and
 * restores the selected language after each test. The tests here never remove a language they add,
 * so each uses a code of its own, and the one built-in text that is replaced is put back by a
 * guard.
 */
#include <gtest/gtest.h>

#include <string>

#include "i18n/builtin_catalogue.h"
#include "i18n/i18n.h"
#include "i18n_test_support.h"

namespace quarn::i18n {
namespace {

// A language of the tests' own, so the built-in tables stay untouched.
constexpr const char* kTestLanguage = "xx-lookup";

// Registers the test language once for the suite, while each test gets its own fixture object and
// so its own language guard.
class LookupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // menu.open is absent, so looking it up falls back to English, while label.lens is present but
    // empty and does not. The entries from test.single_close on hold unmatched braces and throw
    // once arguments are given; the test entries before them are filled or come back unchanged.
    add_translation(kTestLanguage, {
                                       {"menu.file", "XFile"},
                                       {"label.lens", ""},
                                       {"test.only_here", "Only {name}"},
                                       {"test.doubled", "{{literal}} {name}"},
                                       {"test.positional", "{} and {name}"},
                                       {"test.numbered", "{0} {name}"},
                                       {"test.format_spec", "{name:>5}"},
                                       {"test.single_close", "a } {name}"},
                                       {"test.single_open", "{name} {"},
                                       {"test.unclosed_name", "{name"},
                                       {"test.nested_open", "{na{me}"},
                                       {"test.doubled_then_close", "{{name}"},
                                       {"test.missing_then_bad", "{missing} }"},
                                   });
  }

  // Built before the test body and destroyed after it, so the language is restored even when a
  // fatal assertion ends the body early.
  testing::LanguageGuard language_guard_;
};

struct LookupCase {
  const char* what;
  const char* language;
  const char* key;
  // Kept in written order: a name may occur twice, and the later value is the one used.
  NamedArgs args;
  std::string expected;
};

// Filling is all or nothing. With only current = 3 given, "Image {current} of {total}" comes back
// whole, not as "Image 3 of {total}". A key that no consulted table holds becomes the text itself
// and is filled like any other, so "{name}!" with name = x gives "x!". Only the current table and
// English are consulted, which is why test.only_here is unknown under "en".
TEST_F(LookupTest, FallbackAndPlaceholders) {
  const LookupCase cases[] = {
      {"english text", "en", "menu.file", {}, "File"},
      {"current language text", "fi", "menu.file", {}, "Tiedosto"},
      {"added language text", kTestLanguage, "menu.file", {}, "XFile"},
      {"missing in current falls back to English", kTestLanguage, "menu.open", {}, "Open"},
      {"empty entry is used, not a fallback", kTestLanguage, "label.lens", {}, ""},
      {"key known nowhere is the text", "fi", "no.such.key", {}, "no.such.key"},
      {"key known nowhere, with arguments", "fi", "no.such.key", {{"a", 1}}, "no.such.key"},
      {"key only in the current table", kTestLanguage, "test.only_here", {{"name", "Bob"}}, "Only Bob"},
      {"key only in another table", "en", "test.only_here", {{"name", "Bob"}}, "test.only_here"},
      {"finnish counter", "fi", "nav.image_counter", {{"current", 3}, {"total", 12}}, "Kuva 3/12"},
      {"english counter", "en", "nav.image_counter", {{"current", 3}, {"total", 12}}, "Image 3 of 12"},
      {"japanese counter", "ja", "nav.image_counter", {{"current", 2}, {"total", 9}}, "画像 2/9"},
      {"no arguments keeps placeholders", "en", "nav.image_counter", {}, "Image {current} of {total}"},
      {"missing argument abandons",
       "en",
       "nav.image_counter",
       {{"current", 3}},
       "Image {current} of {total}"},
      {"unused argument is ignored", "en", "menu.file", {{"unused", 1}}, "File"},
      {"no arguments keeps doubled braces", kTestLanguage, "test.doubled", {}, "{{literal}} {name}"},
      {"doubled braces become single", kTestLanguage, "test.doubled", {{"name", "x"}}, "{literal} x"},
      {"empty positional abandons", kTestLanguage, "test.positional", {{"name", "x"}}, "{} and {name}"},
      {"numbered positional abandons", kTestLanguage, "test.numbered", {{"name", "x"}}, "{0} {name}"},
      {"positional is not filled by a named argument of that spelling",
       kTestLanguage,
       "test.numbered",
       {{"0", "zero"}, {"name", "x"}},
       "{0} {name}"},
      {"empty positional is not filled by an empty name",
       kTestLanguage,
       "test.positional",
       {{"", "empty"}, {"name", "x"}},
       "{} and {name}"},
      {"format specification is not a known name",
       kTestLanguage,
       "test.format_spec",
       {{"name", "x"}},
       "{name:>5}"},
      {"negative integer and text",
       "en",
       "nav.image_counter",
       {{"current", -1}, {"total", std::string("ten")}},
       "Image -1 of ten"},
      {"large integer",
       "en",
       "nav.image_counter",
       {{"current", 4000000000LL}, {"total", 0u}},
       "Image 4000000000 of 0"},
      {"later value of a repeated name wins",
       "en",
       "nav.image_counter",
       {{"current", 1}, {"current", 2}, {"total", 3}},
       "Image 2 of 3"},
      {"argument text is not substituted again",
       "en",
       "nav.image_counter",
       {{"current", "{total}"}, {"total", 5}},
       "Image {total} of 5"},
      {"key standing for its text is substituted too", "en", "{name}!", {{"name", "x"}}, "x!"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    set_language(c.language);
    EXPECT_EQ(t(c.key, c.args), c.expected);
  }
}

// A missing argument returns the text unchanged, but an unmatched brace throws. "{{name}" reads as
// an escaped brace, the word name and then a lone closing brace. "{missing} }" shows that the rest
// of the text is still parsed after a name was not found, so the error wins over returning the
// text unchanged.
TEST_F(LookupTest, UnmatchedBraceWithArgumentsIsAFormattingError) {
  set_language(kTestLanguage);
  for (const char* key : {"test.single_close", "test.single_open", "test.unclosed_name", "test.nested_open",
                          "test.doubled_then_close", "test.missing_then_bad"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(t(key, {{"name", "x"}}), TranslationFormatError);
    // Without arguments nothing is parsed, so nothing can fail.
    EXPECT_NO_THROW(t(key));
  }
  EXPECT_EQ(t("test.single_close"), "a } {name}");
}

struct LanguageCase {
  const char* requested;
  const char* expected;
};

// Codes are compared exactly: other case, a trailing space or a region suffix makes a code
// unknown, and an unknown code selects English. The test language is accepted because it has a
// table, although it is not among the offered ones.
TEST_F(LookupTest, SetLanguageAcceptsOnlyExactCodesWithATable) {
  const LanguageCase cases[] = {
      {"fi", "fi"}, {"ja", "ja"},      {"en", "en"},    {kTestLanguage, kTestLanguage},
      {"FI", "en"}, {"Fi", "en"},      {"fi ", "en"},   {"", "en"},
      {"sv", "en"}, {"xx-none", "en"}, {"fi_FI", "en"},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.requested);
    set_language("de");  // a rejected code must not leave the previous language current
    set_language(c.requested);
    EXPECT_EQ(get_language(), c.expected);
  }
}

// The German text is fetched before the switch and compared after it, so a result already handed
// out must not follow the new language.
TEST_F(LookupTest, SelectionOnlyChangesLaterLookups) {
  set_language("de");
  const std::string before = t("menu.open");
  set_language("fr");
  EXPECT_EQ(before, "Öffnen");
  EXPECT_EQ(t("menu.open"), "Ouvrir");
}

TEST(Language, StartsInEnglish) {
  // Every test restores the language it changes, so this holds in any order.
  EXPECT_EQ(get_language(), "en");
  EXPECT_EQ(t("menu.file"), "File");
}

// A table makes a code selectable, but the offered list stays as it was. Keys the new table lacks,
// such as menu.open, are answered in English.
TEST(AddTranslation, NewLanguageIsSelectableButNotOffered) {
  testing::LanguageGuard guard;
  add_translation("xx-new", {{"menu.file", "Xfile"}});
  set_language("xx-new");
  EXPECT_EQ(get_language(), "xx-new");
  EXPECT_EQ(t("menu.file"), "Xfile");
  EXPECT_EQ(t("menu.open"), "Open");
  EXPECT_EQ(SUPPORTED_LANGUAGES.size(), 6u);
  for (const SupportedLanguage& language : SUPPORTED_LANGUAGES) EXPECT_NE(language.code, "xx-new");
}

TEST(AddTranslation, ExistingLanguageChangesOnlyTheGivenKeys) {
  testing::LanguageGuard language_guard;
  // Must be built before the text is replaced, because it reads the text to keep at that moment.
  // It is destroyed before language_guard, so "Datei" is written back first and the language is
  // restored last.
  testing::TextGuard file_guard("de", "menu.file");
  add_translation("de", {{"menu.file", "Akte"}});
  set_language("de");
  EXPECT_EQ(t("menu.file"), "Akte");
  EXPECT_EQ(t("menu.open"), "Öffnen");
  EXPECT_EQ(get_all_keys().size(), builtin_entries_en().size()) << "no key added";

  // A second call for the same code merges into its table: b is overwritten with 3, and a keeps 1.
  add_translation("xx-twice", {{"a", "1"}, {"b", "2"}});
  add_translation("xx-twice", {{"b", "3"}});
  set_language("xx-twice");
  EXPECT_EQ(t("a"), "1");
  EXPECT_EQ(t("b"), "3");
}

// A table without texts still counts as a table. get_language is what proves the selection, since
// "Ready" would also come back if the code had been rejected in favour of English.
TEST(AddTranslation, EmptyMapCreatesASelectableLanguage) {
  testing::LanguageGuard guard;
  add_translation("xx-empty", {});
  set_language("xx-empty");
  EXPECT_EQ(get_language(), "xx-empty");
  EXPECT_EQ(t("status.ready"), "Ready");
}

// Pins the order in which languages are offered, with de before fi, unlike the order of the
// built-in tables.
TEST(SupportedLanguages, OrderAndNativeNames) {
  const std::pair<std::string_view, std::string_view> expected[] = {
      {"en", "English"}, {"de", "Deutsch"}, {"fi", "Suomi"},
      {"ja", "日本語"},  {"es", "Español"}, {"fr", "Français"},
  };
  // The loop indexes both lists up to the expected length, so the sizes have to agree first.
  ASSERT_EQ(SUPPORTED_LANGUAGES.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(SUPPORTED_LANGUAGES[i].code, expected[i].first);
    EXPECT_EQ(SUPPORTED_LANGUAGES[i].native_name, expected[i].second);
  }
}

}  // namespace
}  // namespace quarn::i18n
