// Raw detector counts of ThermalImage.
#include <vector>

#include "flir_sdk/check_error.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

// Copies the whole image's detector counts into a vector sized from its width and height.
std::vector<uint16_t> ThermalImage::get_raw_values() {
  const ACS_Rectangle area{0, 0, width(), height()};
  std::vector<uint16_t> counts(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
  // The SDK takes the buffer size in bytes: 640 x 480 gives 307200 counts, so 614400 bytes.
  sdk().ACS_ThermalImage_getRawValues(_ptr, counts.data(), counts.size() * sizeof(uint16_t), &area);
  _check_error("getRawValues");
  return counts;
}

}  // namespace flir_sdk
