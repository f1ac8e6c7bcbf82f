// The bytes of an image's FFF records that the engine keeps but does not
// decode (text annotations, MeterLink readings): readers above the engine
// decode them the same way whatever container or frame they came from.
#include <algorithm>
#include <cstring>

#include "api/api_guard.h"
#include "api/image_views.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"

using quarn::guarded;

extern "C" {

ACS_API size_t ACS_ThermalImage_getRecordData(const ACS_ThermalImage* image, uint16_t type, size_t index,
                                              uint8_t* buffer, size_t bufferSize) {
  return guarded<size_t>(0, [&]() -> size_t {
    size_t seen = 0;
    for (const quarn::FffRecord& record : quarn::opened(image).fff().records) {
      if (record.type != type || seen++ != index) continue;
      if (buffer != nullptr)
        std::memcpy(buffer, record.bytes.data(), std::min(bufferSize, record.bytes.size()));
      return record.bytes.size();
    }
    return 0;
  });
}

}  // extern "C"
