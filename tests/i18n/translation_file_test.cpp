/*
 * Loads small JSON files as languages through load_translations_from_file and judges the result by
 * what set_language, get_language and t give afterwards. A well-formed file adds its texts to a
 * language, while a bad one has to raise TranslationFileError and leave the catalogue alone. These
 * are free functions over shared state, so the tests load under their own xx- codes, except the
 * one about the existing "fi". Tests that switch the language hold a LanguageGuard in scope.
 * Within a test the order is load, switch, look up, because t answers for the current language.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "i18n/i18n.h"
#include "i18n_test_support.h"

namespace quarn::i18n {
namespace {

using testing::LanguageGuard;
using testing::write_test_file;

TEST(LoadTranslationsFromFile, MergesTextsIntoTheLanguage) {
  LanguageGuard guard;
  // Tabs, CRLF and spaces stand around the tokens here, and menu.file comes twice, so one load
  // covers whitespace, repeated members and text beyond ASCII.
  const auto path = write_test_file("valid",
                                    " {\n\t\"menu.file\" : \"First\",\r\n"
                                    "  \"nav.image_counter\": \"{current}|{total}\",\"menu.file\": \"Last\","
                                    "\"label.lens\": \"Fíle 画像 😀\"} ");
  load_translations_from_file("xx-file", path);
  set_language("xx-file");
  EXPECT_EQ(get_language(), "xx-file");
  EXPECT_EQ(t("menu.file"), "Last");  // a repeated member keeps its last text
  EXPECT_EQ(t("nav.image_counter", {{"current", 1}, {"total", 2}}), "1|2");
  EXPECT_EQ(t("label.lens"), "Fíle 画像 😀");
  // The file has no menu.open, so this text has to come from outside xx-file.
  EXPECT_EQ(t("menu.open"), "Open");
}

TEST(LoadTranslationsFromFile, DecodesEveryEscape) {
  LanguageGuard guard;
  const auto path =
      write_test_file("escapes", R"({"k": "Fíle\n\t\b\f\r\u00e4\u00E4\ud83d\ude00\"\\\/\u0041"})");
  load_translations_from_file("xx-escapes", path);
  set_language("xx-escapes");
  EXPECT_EQ(t("k"), "Fíle\n\t\b\f\rää😀\"\\/A");
}

TEST(LoadTranslationsFromFile, EmptyObjectCreatesTheLanguage) {
  LanguageGuard guard;
  // An object without members is valid, unlike the zero-byte file in the rejected table below.
  load_translations_from_file("xx-empty-file", write_test_file("empty_object", "{}"));
  set_language("xx-empty-file");
  EXPECT_EQ(get_language(), "xx-empty-file");
}

struct RejectedFile {
  const char* name;
  // A std::string rather than a C string, because two rows contain a zero byte.
  std::string bytes;
};

// Every rejected file leaves the catalogue as it was: the language is not created.
TEST(LoadTranslationsFromFile, RejectsMalformedFilesAndAddsNothing) {
  // The UTF-8 rows hold well-formed-looking bytes with forbidden values: C0 AF is "/" in two
  // bytes, ED A0 80 is U+D800 and F4 90 80 80 is U+110000, one past the last code point. The rows
  // with a zero byte pass the length 19, since a plain literal would end at that byte. The last
  // row opens 100000 arrays, which has to end in the exception and not in an exhausted stack.
  const RejectedFile files[] = {
      {"byte_order_mark", "\xEF\xBB\xBF{\"menu.file\": \"X\"}"},
      {"invalid_utf8_byte", "{\"menu.file\": \"X\xFF\"}"},
      {"truncated_utf8", "{\"menu.file\": \"X\xC3\"}"},
      {"overlong_utf8", "{\"menu.file\": \"\xC0\xAF\"}"},
      {"surrogate_utf8", "{\"menu.file\": \"\xED\xA0\x80\"}"},
      {"above_unicode_utf8", "{\"menu.file\": \"\xF4\x90\x80\x80\"}"},
      {"empty", ""},
      {"whitespace_only", " \n"},
      {"array", "[\"menu.file\", \"X\"]"},
      {"string", "\"menu.file\""},
      {"number", "42"},
      {"null", "null"},
      {"number_value", "{\"menu.file\": 1}"},
      {"null_value", "{\"menu.file\": null}"},
      {"object_value", "{\"menu.file\": {\"a\": \"b\"}}"},
      {"array_value", "{\"menu.file\": [\"X\"]}"},
      {"good_then_bad_member", "{\"menu.file\": \"X\", \"menu.open\": true}"},
      {"trailing_comma", "{\"menu.file\": \"X\",}"},
      {"missing_colon", "{\"menu.file\" \"X\"}"},
      {"single_quotes", "{'menu.file': 'X'}"},
      {"unquoted_key", "{menu.file: \"X\"}"},
      {"unclosed_object", "{\"menu.file\": \"X\""},
      {"unterminated_string", "{\"menu.file\": \"X}"},
      {"raw_newline_in_string", "{\"menu.file\": \"X\nY\"}"},
      {"bad_escape", "{\"menu.file\": \"\\x41\"}"},
      {"short_unicode_escape", "{\"menu.file\": \"\\u00e\"}"},
      {"lone_high_surrogate", "{\"menu.file\": \"\\ud83d\"}"},
      {"lone_low_surrogate", "{\"menu.file\": \"\\ude00\"}"},
      {"high_then_non_low", "{\"menu.file\": \"\\ud83d\\u0041\"}"},
      {"content_after_object", "{\"menu.file\": \"X\"} {}"},
      {"comment", "{\"menu.file\": \"X\"} // note"},
      {"nul_byte_outside_string", std::string("{\"menu.file\": \"X\"}\0", 19)},
      {"nul_byte_inside_object", std::string("{\"menu.file\": \"X\"\0}", 19)},
      {"deeply_nested_value", "{\"menu.file\": " + std::string(100000, '[')},
  };
  for (const RejectedFile& file : files) {
    SCOPED_TRACE(file.name);
    LanguageGuard guard;
    // Each row gets its own code, so a language created by one row cannot affect the check of
    // another.
    const std::string code = std::string("xx-rejected-") + file.name;
    EXPECT_THROW(load_translations_from_file(code, write_test_file(file.name, file.bytes)),
                 TranslationFileError);
    set_language(code);
    // Selecting a code that does not exist ends at "en", so "en" here shows that the load created
    // nothing.
    EXPECT_EQ(get_language(), "en");
  }
}

TEST(LoadTranslationsFromFile, RejectedFileLeavesAnExistingLanguageUnchanged) {
  LanguageGuard guard;
  // The valid member comes first: a loader that stored members while still reading would leave
  // "Changed" behind before it met the 5.
  const auto path = write_test_file("partly_valid", "{\"menu.file\": \"Changed\", \"menu.open\": 5}");
  EXPECT_THROW(load_translations_from_file("fi", path), TranslationFileError);
  set_language("fi");
  EXPECT_EQ(t("menu.file"), "Tiedosto");
}

TEST(LoadTranslationsFromFile, UnreadablePathsRaise) {
  const std::filesystem::path missing = testing::test_tmp_dir() / "does_not_exist.json";
  // Clears a leftover of that name; removing a file that is not there is no error.
  std::filesystem::remove(missing);
  EXPECT_THROW(load_translations_from_file("xx-missing", missing), TranslationFileError);
  // On Linux a folder can be opened for reading and fails at the read, so a check of the open
  // alone would miss this case.
  EXPECT_THROW(load_translations_from_file("xx-missing", testing::test_tmp_dir()), TranslationFileError);
}

TEST(LoadTranslationsFromFile, ErrorNamesThePathAndTheReason) {
  // Without its first three bytes this file is a valid empty object, so the mark is the sole
  // reason to refuse it.
  const auto path = write_test_file("bom_message", "\xEF\xBB\xBF{}");
  try {
    load_translations_from_file("xx-message", path);
    // Reached when nothing was thrown; without it the test would pass without checking a message.
    FAIL() << "expected TranslationFileError";
  } catch (const TranslationFileError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find("byte-order mark"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace quarn::i18n
