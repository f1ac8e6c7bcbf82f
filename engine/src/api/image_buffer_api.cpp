// Image buffers of the C interface.
#include "api/api_guard.h"
#include "api/image_buffer_object.h"
#include "api/render_codes.h"
#include "atlas_c_sdk.h"

using quarn::guarded;
using quarn::require;

extern "C" {

ACS_API ACS_ImageBuffer* ACS_ImageBuffer_alloc(void) {
  // The caller owns the buffer and can pass it to several calls; ACS_Fusion_getVisualData, for
  // one, discards the old contents before filling it.
  return guarded<ACS_ImageBuffer*>(nullptr, [] { return new ACS_ImageBuffer_(); });
}

ACS_API void ACS_ImageBuffer_free(ACS_ImageBuffer* buffer) {
  quarn::release(buffer);
}

ACS_API int32_t ACS_ImageBuffer_getWidth(const ACS_ImageBuffer* buffer) {
  return guarded<int32_t>(0, [&] { return require(buffer, "image buffer").width; });
}

ACS_API int32_t ACS_ImageBuffer_getHeight(const ACS_ImageBuffer* buffer) {
  return guarded<int32_t>(0, [&] { return require(buffer, "image buffer").height; });
}

ACS_API int32_t ACS_ImageBuffer_getStride(const ACS_ImageBuffer* buffer) {
  // The distance in bytes between the starts of two rows: row r begins at data + r * stride.
  // Callers should step by this and not by width times bytes per pixel.
  return guarded<int32_t>(0, [&] { return require(buffer, "image buffer").stride; });
}

ACS_API int32_t ACS_ImageBuffer_getBytesPerPixel(const ACS_ImageBuffer* buffer) {
  return guarded<int32_t>(0, [&] { return require(buffer, "image buffer").bytes_per_pixel; });
}

ACS_API int32_t ACS_ImageBuffer_getColorSpace(const ACS_ImageBuffer* buffer) {
  return guarded<int32_t>(
      0, [&] { return quarn::to_interface_code(require(buffer, "image buffer").color_space); });
}

// NULL for an empty buffer.
ACS_API const uint8_t* ACS_ImageBuffer_getData(const ACS_ImageBuffer* buffer) {
  return guarded<const uint8_t*>(nullptr, [&]() -> const uint8_t* {
    const auto& target = require(buffer, "image buffer");
    // The test is needed because data() of an empty vector may be non-null. Otherwise the pointer
    // leads into the buffer's own storage and is good until the buffer is refilled or freed.
    return target.data.empty() ? nullptr : target.data.data();
  });
}

}  // extern "C"
