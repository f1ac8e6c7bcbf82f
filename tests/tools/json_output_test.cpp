// The text of the tool's JSON documents: layout, numbers, and texts that are
// not UTF-8.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json_output.h"

namespace quarn_tool {
namespace {

// The members are deliberately out of alphabetical order, so a Json type that sorted its keys
// would fail here. An array goes on one line only when it holds plain numbers: [80, -60] does,
// while the list of pairs and the list with a single string are broken up, one element a line.
// Empty containers stay closed, and no newline follows the last brace.
TEST(JsonText, LayoutKeepsMemberOrderAndPutsNumberArraysOnOneLine) {
  const Json document{{"file", "a.jpg"},
                      {"width", 160},
                      {"empty_object", Json::object()},
                      {"empty_list", Json::array()},
                      {"position", Json::array({80, -60})},
                      {"points", Json::array({Json::array({1, 2}), Json::array({3, 4})})},
                      {"warnings", Json::array({"one"})},
                      {"gps", nullptr},
                      {"flag", true}};
  EXPECT_EQ(json_text(document),
            "{\n"
            "  \"file\": \"a.jpg\",\n"
            "  \"width\": 160,\n"
            "  \"empty_object\": {},\n"
            "  \"empty_list\": [],\n"
            "  \"position\": [80, -60],\n"
            "  \"points\": [\n"
            "    [1, 2],\n"
            "    [3, 4]\n"
            "  ],\n"
            "  \"warnings\": [\n"
            "    \"one\"\n"
            "  ],\n"
            "  \"gps\": null,\n"
            "  \"flag\": true\n"
            "}");
}

// Whole values lose their fraction, so 20.0 prints as 20. 0.1 + 0.2 needs all its 17 digits,
// because the sum is a different double from 0.3.
TEST(JsonText, FloatsHaveTheirShortestDigitsAndNonFiniteIsNull) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {20.0, "20"},
      {-0.5, "-0.5"},
      {0.95, "0.95"},
      {19.999993896484398, "19.999993896484398"},
      {1e-12, "1e-12"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_text(Json(c.value)), c.text) << c.text;
  // A detour through double would round this value up to 18446744073709551616.
  EXPECT_EQ(json_text(Json(std::numeric_limits<uint64_t>::max())), "18446744073709551615");
}

TEST(JsonText, TextsAreEscapedAndInvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(json_text(Json("a\"b\\c\nd\te\x01")), R"("a\"b\\c\nd\te\u0001")");
  // One U+FFFD per maximal invalid sequence; valid characters are kept.
  EXPECT_EQ(json_text(Json("caf\xE9_\xE2\x82_\xE2\x82\xAC")),
            "\"caf\xEF\xBF\xBD_\xEF\xBF\xBD_\xE2\x82\xAC\"");
  // Member names get the same replacement as values.
  EXPECT_EQ(json_text(Json{{"k\xFF", 1}}), "{\n  \"k\xEF\xBF\xBD\": 1\n}");
}

}  // namespace
}  // namespace quarn_tool
