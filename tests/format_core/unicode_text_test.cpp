// The one UTF-8 / UTF-16 codec.
#include "format_core/unicode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

struct Utf8Case {
  std::string in;
  std::string out;  // lossy decoding; valid exactly when out == in
};

// Each maximal ill-formed subpart becomes one U+FFFD, as Unicode recommends.
const std::vector<Utf8Case> kUtf8Cases{
    {"plain ASCII", "plain ASCII"},
    {"\xC2\xB0"
     "C",
     "\xC2\xB0"
     "C"},
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {std::string("a\0b", 3), std::string("a\0b", 3)},
    {"a\x80"
     "b",
     "a" + kFffd + "b"},  // lone continuation byte
    {"\xE2\x82"
     "x",
     kFffd + "x"},                                        // truncated sequence: one replacement
    {"\xE2\x82", kFffd},                                  // truncated at the end
    {"\xC0\xAF", kFffd + kFffd},                          // overlong form: two replacements
    {"\xE0\x80\x80", kFffd + kFffd + kFffd},              // overlong three-byte form
    {"\xED\xA0\x80", kFffd + kFffd + kFffd},              // encoded surrogate
    {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // past U+10FFFF
    {"\xF0\x9F\x98"
     "A",
     kFffd + "A"},
    {"\xFF\xFE", kFffd + kFffd},
};

TEST(Utf8, LossyDecodingAndValidationAgreeOnEveryCase) {
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    EXPECT_EQ(decode_utf8_lossy(c.in), c.out);
    EXPECT_EQ(decode_utf8_lossy(std::span(reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size())),
              c.out);
    EXPECT_EQ(is_valid_utf8(c.in), c.out == c.in);
  }
}

TEST(Utf8, AppendsCodePointsAndReplacesWhatItCannotEncode) {
  std::string text;
  for (const char32_t c : {char32_t{0x41}, char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600},
                           char32_t{0xD800}, char32_t{0x110000}}) {
    append_utf8(text, c);
  }
  EXPECT_EQ(text, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" + kFffd + kFffd);
  EXPECT_EQ(decode_ascii_lossy("v1\xC3\xA9"), "v1" + kFffd + kFffd);
}

TEST(Utf16, DecodesPairsStopsAtNulAndReplacesLoneSurrogates) {
  // "é", U+1F600 as a pair, a lone high surrogate, "x", NUL, "y".
  const std::vector<uint8_t> little = {0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x00,
                                       0xD8, 'x',  0x00, 0x00, 0x00, 'y',  0x00};
  EXPECT_EQ(decode_utf16(ByteView(little, ByteOrder::little), 0, little.size()),
            "\xC3\xA9\xF0\x9F\x98\x80" + kFffd + "x");
  // A pair cut by the field's end is a lone surrogate; an odd last byte is not read.
  EXPECT_EQ(decode_utf16(ByteView(little, ByteOrder::little), 2, 3), kFffd);
  EXPECT_THROW(decode_utf16(ByteView(little), 12, 4), ByteRangeError);
}

TEST(Utf16, EncodesWhatItDecodes) {
  const std::string text = "Sp1 \xC3\xA9\xF0\x9F\x98\x80";
  const std::vector<uint16_t> units = encode_utf16(text);
  EXPECT_EQ(units, (std::vector<uint16_t>{'S', 'p', '1', ' ', 0xE9, 0xD83D, 0xDE00}));
  std::vector<uint8_t> bytes;
  for (const uint16_t unit : units) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  EXPECT_EQ(decode_utf16(ByteView(bytes), 0, bytes.size()), text);
  EXPECT_EQ(encode_utf16("a\xFF"), (std::vector<uint16_t>{'a', 0xFFFD}));
}

}  // namespace
}  // namespace quarn
