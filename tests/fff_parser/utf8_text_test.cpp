#include "fff_parser/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fff_parser {
namespace {

std::string decode(const std::string& bytes) {
  return decode_utf8_lossy(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

const std::string FFFD = "\xEF\xBF\xBD";

TEST(Utf8TextTest, ReplacesEachMaximalIllFormedSubsequenceOnce) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases{
      {"plain ASCII", "plain ASCII"},
      {"\xC2\xB0"
       "C",
       "\xC2\xB0"
       "C"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"a\x80"
       "b",
       "a" + FFFD + "b"},  // lone continuation byte
      {"\xE2\x82"
       "x",
       FFFD + "x"},                                     // truncated sequence: one replacement
      {"\xE2\x82", FFFD},                               // truncated at the end
      {"\xC0\xAF", FFFD + FFFD},                        // overlong form: two replacements
      {"\xE0\x80\x80", FFFD + FFFD + FFFD},             // overlong three-byte form
      {"\xED\xA0\x80", FFFD + FFFD + FFFD},             // encoded surrogate
      {"\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD},  // past U+10FFFF
      {"\xF0\x9F\x98"
       "A",
       FFFD + "A"},
      {"\xFF\xFE", FFFD + FFFD},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.in), c.out);
}

TEST(Utf8TextTest, AppendsUtf8AndReplacesWhatItCannotEncode) {
  std::string text;
  for (const char32_t c : {char32_t{0x41}, char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600},
                           char32_t{0xD800}, char32_t{0x110000}}) {
    append_utf8(text, c);
  }
  EXPECT_EQ(text, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" + FFFD + FFFD);
}

TEST(Utf8TextTest, StripsUnicodeWhiteSpaceAtBothEnds) {
  EXPECT_EQ(strip_white_space(" \t\n abc def \r\x0B\x0C"), "abc def");
  EXPECT_EQ(strip_white_space("\xC2\xA0\xE3\x80\x80MO297\xE2\x80\xA8\x1F"), "MO297");
  EXPECT_EQ(strip_white_space("  \t "), "");
  EXPECT_EQ(strip_white_space(""), "");
  EXPECT_EQ(strip_white_space("\xC2\xB0"), "\xC2\xB0");
}

TEST(Utf8TextTest, MeasuresWhiteSpaceCharacters) {
  const std::string text =
      "a \xC2\xA0\xE2\x80\x83"
      "b";
  EXPECT_EQ(white_space_length(text, 0), 0u);
  EXPECT_EQ(white_space_length(text, 1), 1u);
  EXPECT_EQ(white_space_length(text, 2), 2u);
  EXPECT_EQ(white_space_length(text, 4), 3u);
  EXPECT_EQ(white_space_length(text, 7), 0u);
  EXPECT_EQ(white_space_length(text, 99), 0u);
}

}  // namespace
}  // namespace fff_parser
