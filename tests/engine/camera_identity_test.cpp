// Identities made from addresses: validation, copies, the address text.
#include <gtest/gtest.h>

#include <string>

#include "atlas_c_sdk.h"
#include "camera/camera_identity.h"

namespace {

TEST(CameraIdentity, FromIpAddressAcceptsOnlyDottedIpv4) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The refused texts each break one rule: an empty string, an octet above 255, a host name, an
  // IPv6 address and a trailing space, which must be refused rather than trimmed.
  for (const Case& c :
       {Case{"192.168.1.20", true}, Case{"127.0.0.2", true}, Case{"", false}, Case{"256.1.1.1", false},
        Case{"camera.local", false}, Case{"::1", false}, Case{"10.0.0.1 ", false}}) {
    ACS_Identity* identity = ACS_Identity_fromIpAddress(c.text);
    EXPECT_EQ(identity != nullptr, c.valid) << c.text;
    if (identity != nullptr) {
      EXPECT_STREQ(ACS_Identity_getIpAddress(identity), c.text);
    } else {
      EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT) << c.text;
    }
    // Also reached with null for each refused text, so the loop relies on free accepting null.
    ACS_Identity_free(identity);
  }
  EXPECT_EQ(ACS_Identity_fromIpAddress(nullptr), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
}

TEST(CameraIdentity, ACopyOutlivesItsOriginal) {
  ACS_Identity* original = ACS_Identity_fromIpAddress("10.1.2.3");
  ACS_Identity* copy = ACS_Identity_copy(original);
  // Freed before the copy is read, so the copy must own its strings rather than point into the
  // original.
  ACS_Identity_free(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(ACS_Identity_getIpAddress(copy), "10.1.2.3");
  EXPECT_STREQ(ACS_Identity_getDeviceId(copy), "");  // made from an address
  ACS_Identity_free(copy);
  EXPECT_EQ(ACS_Identity_copy(nullptr), nullptr);
  // A null identity has an error code of its own, unlike the null address text above, which counts
  // as an invalid argument.
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
  EXPECT_EQ(ACS_Identity_getIpAddress(nullptr), nullptr);
  EXPECT_EQ(ACS_Identity_getDeviceId(nullptr), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
}

// A device is named once by its vendor: a model that begins with the vendor
// (as the emulator's does) was named "Quarn Quarn Thermal Emulator".
TEST(CameraIdentity, DisplayNameSaysTheVendorOnce) {
  struct Case {
    const char* vendor;
    const char* model;
    const char* serial;
    const char* name;
  };
  // The vendor is dropped only when the model begins with it as a whole word: "Quarn Thermal
  // Emulator" loses the extra "Quarn", but "FLIRONE" keeps "FLIR" in front. An empty serial leaves
  // out the parentheses, and an empty vendor or model leaves no stray space.
  for (const Case& c :
       {Case{"Quarn", "Quarn Thermal Emulator", "QTE-0001", "Quarn Thermal Emulator (QTE-0001)"},
        Case{"FLIR Systems AB", "A320", "404003980", "FLIR Systems AB A320 (404003980)"},
        Case{"FLIR", "FLIRONE", "", "FLIR FLIRONE"}, Case{"Quarn", "Quarn", "", "Quarn"},
        Case{"", "A70", "12", "A70 (12)"}, Case{"Aravis", "", "", "Aravis"}}) {
    EXPECT_EQ(quarn::camera::display_name(c.vendor, c.model, c.serial), c.name);
  }
}

}  // namespace
