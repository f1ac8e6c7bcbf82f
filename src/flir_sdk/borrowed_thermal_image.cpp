/*
 * Wraps an SDK image handle by giving the base class a BorrowTag along with it, and describes the
 * wrapper as text.
 */
#include "flir_sdk/borrowed_thermal_image.h"

#include "flir_sdk/errors.h"

namespace flir_sdk {

namespace {

// Called in the base initializer, so a null handle is refused before the ThermalImage part is
// built.
ACS_ThermalImage* required(ACS_ThermalImage* image) {
  if (image == nullptr) throw FLIRSDKError("BorrowedThermalImage: received NULL pointer");
  return image;
}

}  // namespace

BorrowedThermalImage::BorrowedThermalImage(ACS_ThermalImage* image)
    : ThermalImage(required(image), BorrowTag{}) {}

std::string to_string(const BorrowedThermalImage& image) {
  if (!image.is_open()) return "BorrowedThermalImage(closed)";
  return "BorrowedThermalImage(" + std::to_string(image.width()) + "x" + std::to_string(image.height()) + ")";
}

}  // namespace flir_sdk
