// Handles of the views an image hands out (statistics, thermal parameters).
// A view is the image's own ImageData seen through another opaque handle
// type: it lives exactly as long as the image and is never freed. The handle
// types are never defined; the pointers are only converted back here.
#pragma once

#include <cmath>

#include "api/api_guard.h"
#include "api/thermal_image_object.h"
#include "api/unit_codes.h"
#include "atlas_c_sdk.h"

namespace quarn {

inline ACS_ThermalParameters* parameters_view(ACS_ThermalImage_& image) noexcept {
  return reinterpret_cast<ACS_ThermalParameters*>(&image.data);
}

inline ImageData& data_of(ACS_ThermalParameters* view) {
  return *reinterpret_cast<ImageData*>(&require(view, "thermal parameters"));
}

inline const ImageData& data_of(const ACS_ThermalParameters* view) {
  return *reinterpret_cast<const ImageData*>(&require(view, "thermal parameters"));
}

inline const ACS_ImageStatistics* statistics_view(const ACS_ThermalImage_& image) noexcept {
  return reinterpret_cast<const ACS_ImageStatistics*>(&image.data);
}

inline const ImageData& data_of(const ACS_ImageStatistics* view) {
  return *reinterpret_cast<const ImageData*>(&require(view, "image statistics"));
}

// An open image, or EngineError(ErrorCode::no_data) for one allocated but never opened.
inline const ImageData& opened(const ACS_ThermalImage* image) {
  const ImageData& data = require(image, "image").data;
  if (data.width() == 0) throw EngineError(ErrorCode::no_data, "no image has been opened");
  return data;
}

inline ImageData& opened(ACS_ThermalImage* image) {
  ImageData& data = require(image, "image").data;
  if (data.width() == 0) throw EngineError(ErrorCode::no_data, "no image has been opened");
  return data;
}

inline ACS_ThermalValue thermal_value(double value, const ImageData& data) noexcept {
  return ACS_ThermalValue{value, quarn::to_interface_code(data.unit()), std::isfinite(value) ? 1 : 0};
}

}  // namespace quarn
