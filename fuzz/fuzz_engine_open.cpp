// Fuzz target of the engine's file reading: the bytes are opened as an image
// through the C interface, then the readers of everything decoded are called.
//
// Every failure must come back as an error code with a message. A code of
// ACS_ERR_INTERNAL means an exception other than the engine's own error
// escaped a reader, which is a bug: the run aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "atlas_c_sdk.h"

namespace {

void require_no_internal_error() {
  if (ACS_getLastErrorCode() == ACS_ERR_INTERNAL) std::abort();
}

void read_everything(ACS_ThermalImage* image) {
  const int32_t width = ACS_ThermalImage_getWidth(image);
  const int32_t height = ACS_ThermalImage_getHeight(image);
  ACS_ThermalImage_getValueAt(image, width - 1, height - 1);
  require_no_internal_error();
  std::vector<double> values(static_cast<size_t>(width) * static_cast<size_t>(height));
  ACS_ThermalImage_getValues(image, values.data(), values.size() * sizeof(double), nullptr);
  require_no_internal_error();
  if (const ACS_ImageStatistics* stats = ACS_ThermalImage_getStatistics(image)) {
    ACS_ImageStatistics_getStandardDeviation(stats);
    ACS_ImageStatistics_getHotSpot(stats);
  }
  require_no_internal_error();
  if (ACS_Image_CameraInformation* info = ACS_ThermalImage_getCameraInformation(image)) {
    ACS_Image_CameraInformation_getModelName(info);
    ACS_Image_CameraInformation_getRangeMax(info);
    ACS_Image_CameraInformation_free(info);
  }
  ACS_ThermalImage_getGpsInformation(image);
  if (ACS_VoiceAnnotation* voice = ACS_ThermalImage_getVoiceAnnotation(image)) {
    ACS_VoiceAnnotation_dataSize(voice);
    ACS_VoiceAnnotation_free(voice);
  }
  require_no_internal_error();
  if (ACS_ThermalParameters* params = ACS_ThermalImage_getThermalParameters(image)) {
    ACS_ThermalParameters_getAtmosphericTransmission(params);
    ACS_ThermalImage_setTemperatureUnit(image, ACS_FAHRENHEIT);
    ACS_ThermalParameters_setObjectEmissivity(params, 0.5);
    ACS_ThermalImage_getValueAt(image, 0, 0);
  }
  require_no_internal_error();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ACS_ThermalImage* image = ACS_ThermalImage_alloc();
  ACS_ThermalImage_openFromMemory(image, data, size);
  require_no_internal_error();
  if (ACS_getLastErrorCode() == 0) read_everything(image);
  ACS_ThermalImage_free(image);
  return 0;
}
