// Every _free function is a call like any other: it clears the last error
// (the header: "Every call sets the calling thread's last error; success
// sets code 0").
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "atlas_c_sdk.h"

namespace {

TEST(FreeFunctions, ClearThePreviousError) {
  const std::vector<std::pair<std::string, std::function<void()>>> frees = {
      {"String", [] { ACS_String_free(nullptr); }},
      {"NativeString", [] { ACS_NativeString_free(nullptr); }},
      {"ThermalImage", [] { ACS_ThermalImage_free(nullptr); }},
      {"Palette", [] { ACS_Palette_free(nullptr); }},
      {"ImageBuffer", [] { ACS_ImageBuffer_free(nullptr); }},
      {"ImageColorizer", [] { ACS_ImageColorizer_free(nullptr); }},
      {"CameraInformation", [] { ACS_Image_CameraInformation_free(nullptr); }},
      {"VoiceAnnotation", [] { ACS_VoiceAnnotation_free(nullptr); }},
      {"ListMeasurementSpot", [] { ACS_ListMeasurementSpot_free(nullptr); }},
      {"ListMeasurementRectangle", [] { ACS_ListMeasurementRectangle_free(nullptr); }},
      {"ListMeasurementEllipse", [] { ACS_ListMeasurementEllipse_free(nullptr); }},
      {"ListMeasurementPolyline", [] { ACS_ListMeasurementPolyline_free(nullptr); }},
      {"ListMeasurementLine", [] { ACS_ListMeasurementLine_free(nullptr); }},
      {"ListMeasurementDelta", [] { ACS_ListMeasurementDelta_free(nullptr); }},
      {"ListMeasurementReference", [] { ACS_ListMeasurementReference_free(nullptr); }},
      {"ListPoint", [] { ACS_ListPoint_free(nullptr); }},
  };
  for (const auto& [name, free_it] : frees) {
    ACS_ThermalImage_getWidth(nullptr);  // fails: a null handle
    ASSERT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
    free_it();
    EXPECT_EQ(ACS_getLastErrorCode(), 0) << name;
    EXPECT_EQ(ACS_getLastErrorMessage(), nullptr) << name;
  }
  // Freeing a real object clears it too.
  ACS_String* text = ACS_getErrorMessage(ACS_Error{ACS_ERR_CORRUPT, nullptr});
  ACS_ThermalImage_getWidth(nullptr);
  ACS_String_free(text);
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
}

}  // namespace
