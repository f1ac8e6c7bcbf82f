/*
 * Checks that white space is recognised by whole UTF-8 characters, both when trimming a text's
 * ends and when measuring at a byte offset.
 */
#include "fff_parser/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace fff_parser {
namespace {

TEST(Utf8TextTest, StripsUnicodeWhiteSpaceAtBothEnds) {
  EXPECT_EQ(strip_white_space(" \t\n abc def \r\x0B\x0C"), "abc def");
  EXPECT_EQ(strip_white_space("\xC2\xA0\xE3\x80\x80MO297\xE2\x80\xA8\x1F"), "MO297");
  EXPECT_EQ(strip_white_space("  \t "), "");
  EXPECT_EQ(strip_white_space(""), "");
  // The degree sign shares its lead byte C2 with the no-break space, so trimming by single bytes
  // would damage it.
  EXPECT_EQ(strip_white_space("\xC2\xB0"), "\xC2\xB0");
}

TEST(Utf8TextTest, MeasuresWhiteSpaceCharacters) {
  const std::string text =
      "a \xC2\xA0\xE2\x80\x83"
      "b";
  EXPECT_EQ(white_space_length(text, 0), 0u);
  EXPECT_EQ(white_space_length(text, 1), 1u);
  // Offsets count bytes: the two-byte space starts at 2, the three-byte one at 4, and b at 7.
  EXPECT_EQ(white_space_length(text, 2), 2u);
  EXPECT_EQ(white_space_length(text, 4), 3u);
  EXPECT_EQ(white_space_length(text, 7), 0u);
  EXPECT_EQ(white_space_length(text, 99), 0u);
}

}  // namespace
}  // namespace fff_parser
