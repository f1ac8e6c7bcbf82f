#pragma once
// BorrowedThermalImage: a ThermalImage over an SDK image that someone else
// owns (a sequence player's frame). It is queried, measured and rendered like
// an opened file, but has no file path, and closing it releases only what the
// wrapper made for it (the isotherm lookup list, then the colorizer with its
// renderer view), never the SDK image.
#include <atlas_c_sdk.h>

#include <string>

#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

class BorrowedThermalImage : public ThermalImage {
 public:
  // No allocation and no file: the handle alone. A null handle raises
  // FLIRSDKError "BorrowedThermalImage: received NULL pointer".
  explicit BorrowedThermalImage(ACS_ThermalImage* image);
};

// "BorrowedThermalImage(640x480)", or "BorrowedThermalImage(closed)".
std::string to_string(const BorrowedThermalImage& image);

}  // namespace flir_sdk
