#include "flir_sdk/check_error.h"

#include <gtest/gtest.h>

#include "fake_sdk.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/utf8_decode.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::FakeSdkScope;

std::string message_of(std::string_view context) {
  try {
    _check_error(context);
  } catch (const FLIRSDKError& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(CheckError, SuccessRaisesNothing) {
  FakeSdkScope scope;
  EXPECT_NO_THROW(_check_error("anything"));
}

TEST(CheckError, MessageCarriesContextTextDetailAndCode) {
  FakeSdkScope scope;
  fake().error_code = ACS_ERR_FILE_READ;
  EXPECT_EQ(message_of("Opening /x.jpg"),
            "Opening /x.jpg: File could not be read (details: disk on fire, code: 4)");
  EXPECT_EQ(fake().count("ACS_String_free"), 1u) << "the error text object is freed";
}

TEST(CheckError, EmptyContextDropsThePrefix) {
  FakeSdkScope scope;
  fake().error_code = 9;
  EXPECT_EQ(message_of(""), "File could not be read (details: disk on fire, code: 9)");
}

TEST(CheckError, MissingDetailAndTextHaveFixedStandIns) {
  FakeSdkScope scope;
  fake().error_code = 13;
  fake().error_detail.reset();
  fake().error_text.reset();
  EXPECT_EQ(message_of("ctx"), "ctx:  (details: unknown, code: 13)");
  EXPECT_EQ(fake().count("ACS_String_free"), 0u);
}

TEST(CheckError, InvalidUtf8InSdkTextsBecomesReplacementCharacters) {
  FakeSdkScope scope;
  fake().error_code = 4;
  fake().error_detail = std::string("bad \xFF byte");
  EXPECT_EQ(message_of("c"), "c: File could not be read (details: bad \xEF\xBF\xBD byte, code: 4)");
}

struct Utf8Case {
  std::string input;
  std::string expected;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, ReplacesEachMaximalInvalidSubpart) {
  EXPECT_EQ(utf8_replace_invalid(GetParam().input), GetParam().expected);
}

const std::string kFffd = "\xEF\xBF\xBD";
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding,
                         ::testing::Values(Utf8Case{"plain", "plain"},
                                           Utf8Case{"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
                                           Utf8Case{"a\x80z", "a" + kFffd + "z"},
                                           Utf8Case{"\xE2\x82", kFffd},                      // truncated
                                           Utf8Case{"\xE2\x82x", kFffd + "x"},               // cut off
                                           Utf8Case{"\xC0\xAF", kFffd + kFffd},              // overlong
                                           Utf8Case{"\xED\xA0\x80", kFffd + kFffd + kFffd},  // surrogate
                                           Utf8Case{"\xF0\x9F\x94\xA5", "\xF0\x9F\x94\xA5"}));

TEST(AsciiDecoding, EveryHighByteBecomesOneReplacement) {
  EXPECT_EQ(ascii_replace_invalid("v1\xC3\xA9"), "v1" + kFffd + kFffd);
}

}  // namespace
}  // namespace flir_sdk
