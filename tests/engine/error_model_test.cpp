/*
 * Checks how the C interface reports errors: a failed call leaves a code and a message for its
 * thread, and a successful one resets them to 0 and null. The tests provoke failure by passing a
 * null text and read the result straight afterwards, since a later call may replace it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "atlas_c_sdk.h"

TEST(ErrorModel, NativeStringRoundTripsAndClearsError) {
  ACS_NativeString* native = ACS_NativeString_createFrom("/tmp/ä.jpg");
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  EXPECT_STREQ(ACS_NativeString_get(native), "/tmp/ä.jpg");
  ACS_NativeString_free(native);
  EXPECT_EQ(ACS_getLastErrorMessage(), nullptr);
}

TEST(ErrorModel, FailedCallSetsCodeMessageAndText) {
  EXPECT_EQ(ACS_NativeString_createFrom(nullptr), nullptr);
  ACS_Error error = ACS_getLastError();
  EXPECT_EQ(error.code, ACS_ERR_INVALID_ARGUMENT);
  ASSERT_NE(ACS_getLastErrorMessage(), nullptr);
  EXPECT_STREQ(ACS_getLastErrorMessage(), "text is NULL");
  ACS_String* text = ACS_getErrorMessage(error);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(ACS_String_get(text), "Invalid argument");
  ACS_String_free(text);
}

TEST(ErrorModel, LastErrorIsPerThread) {
  EXPECT_EQ(ACS_NativeString_createFrom(nullptr), nullptr);
  // Starts at -1 so that a thread which stored nothing cannot pass for one that read 0.
  int other_code = -1;
  std::thread([&] { other_code = ACS_getLastErrorCode(); }).join();
  EXPECT_EQ(other_code, 0);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
}

TEST(ErrorModel, EveryCodeHasItsOwnText) {
  // 999 stands for a code outside the small numbers, which must still yield a text.
  for (int32_t code : {0, 1, 7, 8, 13, 999}) {
    ACS_String* text = ACS_getErrorMessage(ACS_Error{code, nullptr});
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(std::string(ACS_String_get(text)).empty());
    ACS_String_free(text);
  }
}
