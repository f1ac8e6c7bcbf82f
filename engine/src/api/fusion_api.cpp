// Fusion of an image with its visual photo.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "api/api_guard.h"
#include "api/image_buffer_object.h"
#include "api/render_codes.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"
#include "render/view_fusion.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

namespace {

// Common entry of the fusion calls: it tells a NULL handle from a view whose back pointer was not
// set, which ACS_ThermalImage_getFusion does. The const covers the view only, not the image it
// points to, so getters and setters can share this function.
ACS_ThermalImage& image_of(const ACS_Fusion* fusion) {
  const auto& view = require(fusion, "fusion");
  if (view.image == nullptr) throw EngineError(quarn::ErrorCode::null_handle, "fusion has no image");
  return *view.image;
}

double checked_range(double value, double low, double high, const char* what) {
  // Written as a negated "inside" test so that NaN is refused too: both comparisons are false for
  // NaN, and the negation then throws. Both ends are allowed; for 0..100, 100.0 passes and 100.5
  // throws.
  if (!(value >= low && value <= high)) {
    throw EngineError(quarn::ErrorCode::out_of_range, std::string(what) + " must lie in " +
                                                          std::to_string(low) + ".." + std::to_string(high));
  }
  return value;
}

}  // namespace

extern "C" {

// NULL (with success) when the image carries no visual photo.
ACS_API ACS_Fusion* ACS_ThermalImage_getFusion(ACS_ThermalImage* image) {
  return guarded<ACS_Fusion*>(nullptr, [&]() -> ACS_Fusion* {
    auto& target = require(image, "image");
    if (!quarn::render::has_visual_photo(target.data)) return nullptr;
    // The view is a member of the image, so the handle lives as long as the image and is not freed
    // by the caller. Setting the back pointer on each successful call is what makes image_of work.
    target.fusion_view.image = &target;
    return &target.fusion_view;
  });
}

ACS_API int32_t ACS_Fusion_getCurrentFusionMode(const ACS_Fusion* fusion) {
  return guarded<int32_t>(0, [&] { return quarn::to_interface_code(image_of(fusion).view.fusion.mode); });
}

ACS_API void ACS_Fusion_setFusionMode(ACS_Fusion* fusion, int32_t mode) {
  guarded_void([&] {
    auto& image = image_of(fusion);
    image.view.fusion.mode = quarn::fusion_mode_from_code(mode);
  });
}

ACS_API void ACS_Fusion_setMsx(ACS_Fusion* fusion, ACS_Fusion_MsxSettings settings) {
  guarded_void([&] {
    auto& image = image_of(fusion);
    // The check runs before the assignment, so a refused alpha leaves the old one in place.
    image.view.fusion.msx_alpha = checked_range(settings.alpha, 0.0, 100.0, "MSX alpha");
  });
}

ACS_API ACS_Fusion_MsxSettings ACS_Fusion_getMsx(const ACS_Fusion* fusion) {
  return guarded<ACS_Fusion_MsxSettings>(ACS_Fusion_MsxSettings{0.0}, [&] {
    return ACS_Fusion_MsxSettings{image_of(fusion).view.fusion.msx_alpha};
  });
}

// The area is in thermal pixels; parts outside the thermal image are not shown.
ACS_API void ACS_Fusion_setPictureInPicture(ACS_Fusion* fusion, ACS_Fusion_PipSettings settings) {
  guarded_void([&] {
    auto& image = image_of(fusion);
    // Only negative sizes are refused; a width or height of 0 passes.
    if (settings.area.width < 0 || settings.area.height < 0) {
      throw EngineError(quarn::ErrorCode::invalid_argument, "picture-in-picture area has a negative size");
    }
    image.view.fusion.pip = quarn::pip_settings_from_interface(settings);
  });
}

ACS_API ACS_Fusion_PipSettings ACS_Fusion_getPictureInPicture(const ACS_Fusion* fusion) {
  return guarded<ACS_Fusion_PipSettings>(ACS_Fusion_PipSettings{}, [&] {
    const auto& image = image_of(fusion);
    // The answer comes from the renderer's pip_settings, which is given the image data as well as
    // the view, not straight from the stored field.
    return quarn::to_interface(quarn::render::pip_settings(image.data, image.view));
  });
}

ACS_API void ACS_Fusion_setVisualOnly(ACS_Fusion* fusion, ACS_Fusion_VisualOnlySettings settings) {
  guarded_void([&] {
    image_of(fusion).view.fusion.visual_only_color_mode = quarn::color_mode_from_code(settings.colorMode);
  });
}

ACS_API void ACS_Fusion_setBlending(ACS_Fusion* fusion, ACS_Fusion_BlendingSettings settings) {
  guarded_void([&] {
    auto& image = image_of(fusion);
    // The level is checked into a local and the colour mode converted before anything is stored.
    // If either throws, mode and level both keep their previous values, so the pair is not half
    // updated.
    const double level = checked_range(settings.level, 0.0, 1.0, "blending level");
    image.view.fusion.blending_color_mode = quarn::color_mode_from_code(settings.colorMode);
    image.view.fusion.blending_level = level;
  });
}

ACS_API void ACS_Fusion_getVisualData(const ACS_Fusion* fusion, ACS_ImageBuffer* buffer) {
  guarded_void([&] {
    auto& image = image_of(fusion);
    auto& target = require(buffer, "image buffer");
    // Emptied before the photo is fetched, so if that throws, the caller finds an empty buffer and
    // not the picture of an earlier call.
    target = ACS_ImageBuffer_{};
    const auto& photo = quarn::render::visual_photo(image.data, image.view);
    target.width = photo.width;
    target.height = photo.height;
    target.bytes_per_pixel = 4;
    // Rows are packed without padding: a photo 640 pixels wide gives a stride of 2560 bytes.
    target.stride = photo.width * 4;
    target.color_space = quarn::render::ColorSpace::rgba;
    target.data.resize(photo.pixels.size() * 4);
    // Copied as one block, which relies on a photo pixel being four bytes in the order announced
    // by the colour space. The buffer then owns its pixels and does not depend on the image any
    // more.
    std::memcpy(target.data.data(), photo.pixels.data(), target.data.size());
  });
}

}  // extern "C"
