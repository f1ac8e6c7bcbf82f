/*
 * Pins how a pending SDK error becomes an exception message of the form "context: text (details:
 * detail, code: n)". Each test opens a fake scope first, since the error state lives in it, then
 * changes that state and reads the resulting message.
 */
#include "flir_sdk/check_error.h"

#include <gtest/gtest.h>

#include "fake_sdk.h"
#include "flir_sdk/errors.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::FakeSdkScope;

// The marker returned when nothing is thrown makes a missing exception show up as a plain text
// mismatch.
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
  // The absent text leaves two spaces after the colon.
  EXPECT_EQ(message_of("ctx"), "ctx:  (details: unknown, code: 13)");
  EXPECT_EQ(fake().count("ACS_String_free"), 0u);
}

TEST(CheckError, InvalidUtf8InSdkTextsBecomesReplacementCharacters) {
  FakeSdkScope scope;
  fake().error_code = 4;
  fake().error_detail = std::string("bad \xFF byte");
  // 0xFF cannot occur in UTF-8, so it becomes U+FFFD, encoded as EF BF BD.
  EXPECT_EQ(message_of("c"), "c: File could not be read (details: bad \xEF\xBF\xBD byte, code: 4)");
}

}  // namespace
}  // namespace flir_sdk
