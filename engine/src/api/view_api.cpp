// Span, colour distribution and rotation of an image.
#include <algorithm>
#include <cmath>
#include <string>

#include "api/api_guard.h"
#include "api/image_views.h"
#include "api/render_codes.h"
#include "api/thermal_image_object.h"
#include "api/unit_codes.h"
#include "atlas_c_sdk.h"
#include "render/infrared_area.h"
#include "render/palette_position.h"
#include "render/rotation.h"
#include "render/view_span.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

namespace {

// Gives a changeable image even from a const scale, since the view only points at it. The pointer
// is null in a view that getScale has not handed out.
ACS_ThermalImage& image_of(const ACS_Scale* scale) {
  const auto& view = require(scale, "scale");
  if (view.image == nullptr) throw EngineError(quarn::ErrorCode::null_handle, "scale has no image");
  return *view.image;
}

// Both scale ends come from here, so they agree on unit and state. With a span of 20 to 35 in
// Celsius, high gives {35, ACS_CELSIUS, 1} and low gives {20, ACS_CELSIUS, 1}.
ACS_ThermalValue span_end(const ACS_Scale* scale, bool high) {
  auto& image = image_of(scale);
  const auto unit = quarn::to_interface_code(image.data.unit());
  const auto span = quarn::render::reported_span(image.data, image.view);
  // The unit is filled in even without a span; state 0 alone says that the value does not count.
  if (!span) return ACS_ThermalValue{0.0, unit, 0};
  return ACS_ThermalValue{high ? span->t_high : span->t_low, unit, 1};
}

}  // namespace

extern "C" {

ACS_API ACS_Scale* ACS_ThermalImage_getScale(ACS_ThermalImage* image) {
  return guarded<ACS_Scale*>(nullptr, [&] {
    auto& target = require(image, "image");
    // Set before the view leaves this function, because image_of refuses a view without an image.
    target.scale_view.image = &target;
    return &target.scale_view;
  });
}

// Scale ends in the image's current unit; value 0 with state 0 when the
// image has no span (automatic scale off, nothing fixed, nothing stored).
ACS_API ACS_ThermalValue ACS_Scale_getScaleMin(const ACS_Scale* scale) {
  return guarded<ACS_ThermalValue>(ACS_ThermalValue{0.0, 0, 0}, [&] { return span_end(scale, false); });
}

ACS_API ACS_ThermalValue ACS_Scale_getScaleMax(const ACS_Scale* scale) {
  return guarded<ACS_ThermalValue>(ACS_ThermalValue{0.0, 0, 0}, [&] { return span_end(scale, true); });
}

// Fixes the span (in the image's current unit) and turns automatic scale off.
ACS_API void ACS_Scale_setScale(ACS_Scale* scale, ACS_ThermalValue min, ACS_ThermalValue max) {
  guarded_void([&] {
    auto& image = image_of(scale);
    // Must precede the order test: a comparison with a NaN is false, so a NaN end would pass it.
    if (!std::isfinite(min.value) || !std::isfinite(max.value)) {
      throw EngineError(quarn::ErrorCode::invalid_argument, "scale ends must be finite numbers");
    }
    // Equal ends are accepted: 20 to 20 passes, 30 to 20 is refused.
    if (min.value > max.value)
      throw EngineError(quarn::ErrorCode::invalid_argument, "scale minimum is above its maximum");
    // Only the value fields of min and max are read. The image's unit is stored beside them, so
    // the numbers keep their meaning if that unit changes later. Both assignments follow all
    // checks, so a refused call leaves the old scale in force.
    image.view.scale.fixed = quarn::render::FixedSpan{min.value, max.value, image.data.unit()};
    image.view.scale.automatic = false;
  });
}

ACS_API int32_t ACS_ThermalImage_getColorDistributionMode(const ACS_ThermalImage* image) {
  return guarded<int32_t>(
      0, [&] { return quarn::to_interface_code(require(image, "image").view.distribution); });
}

ACS_API void ACS_ThermalImage_setColorDistributionMode(ACS_ThermalImage* image, int32_t mode) {
  guarded_void([&] {
    auto& target = require(image, "image");
    // The code is converted before the assignment, so a throw there keeps the previous mode.
    target.view.distribution = quarn::distribution_mode_from_code(mode);
  });
}

ACS_API void ACS_ThermalImage_getPalettePositions(ACS_ThermalImage* image, const double* temperatures,
                                                  double* positions, size_t count) {
  guarded_void([&] {
    auto& target = require(image, "image");
    // Comes before the pointer test, so an empty request may pass null arrays.
    if (count == 0) return;
    if (temperatures == nullptr || positions == nullptr)
      throw EngineError(quarn::ErrorCode::invalid_argument, "temperatures and positions must not be NULL");
    const auto found = quarn::render::palette_positions(target.data, target.view, {temperatures, count});
    // Writing starts only when the whole result exists, so a failed calculation leaves positions
    // untouched, and both arguments may name the same array. positions needs room for count
    // values.
    std::copy(found.begin(), found.end(), positions);
  });
}

ACS_API void ACS_ThermalImage_setRotationAngle(ACS_ThermalImage* image, int32_t angle) {
  guarded_void([&] {
    auto& target = require(image, "image");
    // The angle is a code from 0 to 3, not degrees: 90 is refused.
    if (!quarn::render::is_rotation_code(angle)) {
      throw EngineError(quarn::ErrorCode::invalid_argument,
                        "rotation code must be 0..3, got " + std::to_string(angle));
    }
    // Only the view setting changes here; the pixel data stays as it is.
    target.view.rotation = angle;
  });
}

ACS_API ACS_InfraredArea ACS_ThermalImage_getInfraredArea(ACS_ThermalImage* image) {
  return guarded<ACS_InfraredArea>(ACS_InfraredArea{0, 0, 0, 0}, [&] {
    auto& target = require(image, "image");
    // The area depends on the view settings as well as the data, so ask again after changing them.
    // A failed call gives an area of zero size.
    const auto area = quarn::render::infrared_area(quarn::opened(image), target.view);
    return ACS_InfraredArea{area.x, area.y, area.width, area.height};
  });
}

}  // extern "C"
