// Decoding TextInfo records into text annotations.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "fff_parser/text_info_decoder.h"
#include "fff_parser/text_pattern.h"
#include "fff_test_files.h"

namespace fff_parser {

namespace {

using fff_test::Bytes;

// Wraps the text in a record and parses that record whole, so a case only spells out the text
// after the header. The record dies on return, so the annotations must hold their own strings.
std::vector<TextAnnotation> decode(std::string_view text) {
  const Bytes record = fff_test::text_info_record(text);
  return _parse_text_info(record, 0, record.size());
}

// The name only labels failures. Each expected entry is {label, value}, in the order the decoder
// must return them.
struct TextCase {
  std::string name;
  std::string text;
  std::vector<TextAnnotation> expected;
};

TEST(TextInfoTest, DecodesEachCase) {
  // A side that is absent from the text is expected as an empty string. In the first case index 1
  // has both fields and index 0 only a label, which gives {"L0", ""} and then {"L1", "V"}. Some
  // literals are split after a \x escape because a following C or b would otherwise be read as
  // another hex digit.
  const std::vector<TextCase> cases{
      {"label and value pair by index whatever their order",
       R"(x.1.value unicode "V" x.1.label unicode "L1" x.0.label unicode "L0")",
       {{"L0", ""}, {"L1", "V"}}},
      {"indexes sort as numbers",
       R"(.10.label unicode "ten" .2.label unicode "two")",
       {{"two", ""}, {"ten", ""}}},
      {"leading zeros name the same index", R"(.01.label unicode "L" .1.value unicode "V")", {{"L", "V"}}},
      {"indexes longer than any integer type",
       R"(.123456789012345678901234567890.label unicode "big" .9.label unicode "small")",
       {{"small", ""}, {"big", ""}}},
      {"a later field replaces an earlier one",
       R"(.3.label unicode "old" .3.label unicode "new")",
       {{"new", ""}}},
      {"any prefix and line breaks in white space and text",
       "TextComment.0.label\t\r\n unicode\n\"two\nlines\"\n",
       {{"two\nlines", ""}}},
      {"no-break space counts as white space", ".0.label\xC2\xA0unicode \"nbsp\"", {{"nbsp", ""}}},
      {"escapes are decoded",
       R"(.0.label unicode "Temp \00b0C" .0.value unicode "\00E9t\00E9")",
       {{"Temp \xC2\xB0"
         "C",
         "\xC3\xA9t\xC3\xA9"}}},
      {"empty quoted text", R"(.0.label unicode "")", {{"", ""}}},
      {"text form other than unicode is not read", R"(.0.label text "plain" .1.param unicode "p")", {}},
      {"missing white space, missing quote and missing index do not match",
       R"(.0.labelunicode "a" .0.label unicode a" ..label unicode "b" .0.label unicode "unclosed)",
       {}},
      {"invalid UTF-8 becomes the replacement character",
       ".0.label unicode \"a\xFF"
       "b\xE2\x82\"",
       {{"a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD",
         ""}}},
      {"case matters", R"(.0.LABEL unicode "a" .0.label UNICODE "b")", {}},
  };
  for (const TextCase& c : cases) {
    // The trace puts the case's name into a failure message, and EXPECT lets the remaining cases
    // run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(c.text), c.expected);
  }
}

TEST(TextInfoTest, HeaderIsSkippedAndShortRecordsYieldNothing) {
  // A match inside the 12-byte header does not count.
  const std::string in_header = R"(.0.label unicode "h")";
  // The raw text stands here without a header in front. Its first 12 bytes, up to "uni", count as
  // the header, so only code "h" is left to search and nothing matches.
  const Bytes record = fff_test::bytes_of(in_header);
  EXPECT_TRUE(_parse_text_info(record, 0, record.size()).empty());
  // 11 bytes is one short of a header, and 12 is a header with no text after it. Both give an
  // empty result.
  EXPECT_TRUE(_parse_text_info(record, 0, 11).empty());
  EXPECT_TRUE(_parse_text_info(record, 0, 12).empty());
}

TEST(TextInfoTest, ReadsOnlyTheRecordsBytesOfTheBlock) {
  const Bytes record = fff_test::text_info_record(R"(.0.label unicode "inside")");
  // The record starts at offset 4, after "junk", and a complete field follows it. Reading beyond
  // the given size would show up as a second annotation.
  const Bytes block = fff_test::concat(
      {fff_test::bytes_of("junk"), record, fff_test::bytes_of(R"( .1.label unicode "after")")});
  EXPECT_EQ(_parse_text_info(block, 4, record.size()), (std::vector<TextAnnotation>{{"inside", ""}}));
  // Offset 4 plus the whole block's size ends 4 bytes past the block. Such a record is dropped,
  // not cut to fit.
  EXPECT_TRUE(_parse_text_info(block, 4, block.size()).empty()) << "record past the block";
  // The largest offset plus 20 wraps round to 19, which lies inside the block, so a bounds check
  // that simply adds the two would accept it.
  EXPECT_TRUE(_parse_text_info(block, ~std::uint64_t{0}, 20).empty());
}

TEST(TextInfoTest, VeryLongQuotedTextIsMatchedWithoutDeepRecursion) {
  // 4 << 20 is 4,194,304 characters. A matcher that recurses once per character would run out of
  // stack here.
  const std::string long_text(4 << 20, 'x');
  const auto annotations = decode(".0.value unicode \"" + long_text + "\"");
  // ASSERT, because the next line indexes the first element.
  ASSERT_EQ(annotations.size(), 1u);
  EXPECT_EQ(annotations[0].value.size(), long_text.size());
}

TEST(TextEscapesTest, ReplacesFourDigitEscapesOnly) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Exactly four hex digits make an escape. The pair \D83D\DE00 joins to 0x10000 + (0x3D << 10) +
  // 0x200 = U+1F600, which is four bytes in UTF-8, while half a pair becomes U+FFFD and the text
  // after it is kept.
  const std::vector<Case> cases{
      {R"(\00B0)", "\xC2\xB0"},
      {R"(\00b0C)",
       "\xC2\xB0"
       "C"},                   // digits after the fourth are text
      {R"(\0B0)", R"(\0B0)"},  // three digits stay
      {R"(\0B0G)", R"(\0B0G)"},
      {R"(a\\0041)", R"(a\A)"},  // the first backslash has no digits after it
      {R"(\0041\0042)", "AB"},
      {R"(\20AC)", "\xE2\x82\xAC"},
      {R"(\D83D\DE00)", "\xF0\x9F\x98\x80"},  // a surrogate pair
      {R"(\D83D x)", "\xEF\xBF\xBD x"},       // a lone high surrogate
      {R"(\DE00)", "\xEF\xBF\xBD"},           // a lone low surrogate
      {R"(\D83D\0041)",
       "\xEF\xBF\xBD"
       "A"},
      {"\\", "\\"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(_decode_text_escapes(c.in), c.out) << c.in;
  // Checked apart from the table because a string built from a plain "\0" literal would be empty.
  // The explicit length keeps the one NUL byte.
  EXPECT_EQ(_decode_text_escapes(R"(\0000)"), std::string(1, '\0'));
}

// The hand-written matcher must find exactly what a regex engine finds with
// the pattern (ASCII input, where both agree on white space).
TEST(TextPatternTest, AgreesWithStdRegexOnRandomTexts) {
  // The pieces join into whole, broken and overlapping fields. The long one lacks only its text
  // and closing quote, which makes full matches frequent enough to compare.
  const std::vector<std::string> pieces{
      ".",  "1",  "07",      ".label", ".value", "label", "value", " ",
      "\t", "\n", "unicode", "\"",     "ab",     "x.",    "\"\"",  ".2.label unicode \"",
      "lab"};
  const std::regex pattern{std::string(_TEXT_PATTERN)};
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(1234);
  int total_matches = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];

    std::vector<std::string> expected;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
      // Groups 1 to 3 are the index digits, the field name and the quoted text. No piece contains
      // "|", so the joined strings cannot be confused.
      expected.push_back((*it)[1].str() + "|" + (*it)[2].str() + "|" + (*it)[3].str());
    }
    std::vector<std::string> found;
    for (const TextFieldMatch& match : find_text_fields(text)) {
      found.push_back(std::string(match.index_digits) + "|" +
                      (match.field == TextField::LABEL ? "label" : "value") + "|" + std::string(match.text));
    }
    ASSERT_EQ(found, expected) << "text: " << text;
    total_matches += static_cast<int>(found.size());
  }
  // Two empty lists also compare equal, so without this count the test could pass with no match at
  // all.
  EXPECT_GT(total_matches, 100) << "the random texts should hold matches";
}

}  // namespace
}  // namespace fff_parser
