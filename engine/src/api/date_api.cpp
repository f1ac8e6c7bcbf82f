// The capture time of an image, from its camera-info record.
#include "api/api_guard.h"
#include "api/image_views.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"

using quarn::guarded;

extern "C" {

ACS_API bool ACS_ThermalImage_getDateTaken(const ACS_ThermalImage* image, int64_t* utcSeconds,
                                           int32_t* milliseconds, int32_t* utcOffsetMinutes) {
  return guarded<bool>(false, [&] {
    const quarn::CameraInfo& camera = quarn::opened(image).camera();
    // 0 is what a record without the field (or a camera without a clock) holds.
    if (camera.capture_time_utc == 0) return false;
    if (utcSeconds) *utcSeconds = camera.capture_time_utc;
    if (milliseconds) *milliseconds = camera.capture_milliseconds % 1000;
    // The record counts minutes west of UTC.
    if (utcOffsetMinutes) *utcOffsetMinutes = -static_cast<int32_t>(camera.time_zone_minutes_west);
    return true;
  });
}

}  // extern "C"
