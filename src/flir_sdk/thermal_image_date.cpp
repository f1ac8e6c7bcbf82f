// The capture time of ThermalImage.
#include "flir_sdk/check_error.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

std::optional<DateTaken> ThermalImage::get_date_taken() {
  DateTaken date;
  const bool stored = sdk().ACS_ThermalImage_getDateTaken(_ptr, &date.utc_seconds, &date.milliseconds,
                                                          &date.utc_offset_minutes);
  // Checked before the flag is read, so false below means that no time is stored, not that the
  // call failed.
  _check_error("getDateTaken");
  if (!stored) return std::nullopt;
  return date;
}

}  // namespace flir_sdk
