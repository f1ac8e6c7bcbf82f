// Fusion of the thermal image with the file's visual photo.
#include <memory>

#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

std::array<double, 4> ThermalImage::infrared_area() {
  const ACS_InfraredArea area = sdk().ACS_ThermalImage_getInfraredArea(_ptr);
  _check_error("getInfraredArea");
  return {area.x, area.y, area.width, area.height};
}

// Turns a missing fusion object into an exception, so the methods that call this can use the
// pointer without a null test of their own.
ACS_Fusion* ThermalImage::_get_fusion_ptr() {
  ACS_Fusion* fusion = sdk().ACS_ThermalImage_getFusion(_ptr);
  if (fusion == nullptr) throw FLIRSDKError("No fusion data available for this image");
  return fusion;
}

FusionMode ThermalImage::get_fusion_mode() {
  return fusion_mode_from_code(sdk().ACS_Fusion_getCurrentFusionMode(_get_fusion_ptr()));
}

void ThermalImage::set_fusion_mode(FusionMode mode) {
  ACS_Fusion* fusion = _get_fusion_ptr();
  if (mode == FusionMode::PICTURE_IN_PICTURE) {
    // A stored area that is empty or reaches past the thermal image would
    // show nothing useful; fall back to the centred quarter.
    const int32_t thermal_width = width();
    const int32_t thermal_height = height();
    const ACS_Rectangle area = sdk().ACS_Fusion_getPictureInPicture(fusion).area;
    // On a 640 pixel wide image, a stored area at x = 300 with width 400 ends at 700 and is
    // replaced. The replacement for 640 x 480 is 320 x 240 at (160, 120), which leaves equal
    // margins on opposite sides.
    if (area.width <= 0 || area.height <= 0 || area.x + area.width > thermal_width ||
        area.y + area.height > thermal_height) {
      set_pip_area(thermal_width / 4, thermal_height / 4, thermal_width / 2, thermal_height / 2, 0);
    }
  }
  // The mode changes only after the area is in order; if set_pip_area throws, the previous mode
  // stays in force.
  sdk().ACS_Fusion_setFusionMode(fusion, code_of(mode));
  _check_error("setFusionMode(" + to_string(mode) + ")");
}

void ThermalImage::set_msx_alpha(double alpha) {
  ACS_Fusion* fusion = _get_fusion_ptr();
  // The braces value-initialise the struct, so the engine gets no indeterminate field.
  ACS_Fusion_MsxSettings settings{};
  settings.alpha = alpha;
  sdk().ACS_Fusion_setMsx(fusion, settings);
  _check_error("setMsx");
}

double ThermalImage::get_msx_alpha() {
  return sdk().ACS_Fusion_getMsx(_get_fusion_ptr()).alpha;
}

// Area and colour mode are sent together, so a call that leaves out color_mode also sets that mode
// to 0.
void ThermalImage::set_pip_area(int32_t x, int32_t y, int32_t width, int32_t height, int32_t color_mode) {
  ACS_Fusion* fusion = _get_fusion_ptr();
  ACS_Fusion_PipSettings settings{};
  settings.area = ACS_Rectangle{x, y, width, height};
  settings.colorMode = color_mode;
  sdk().ACS_Fusion_setPictureInPicture(fusion, settings);
  _check_error("setPictureInPicture");
}

void ThermalImage::set_visual_only_color_mode(int32_t color_mode) {
  ACS_Fusion* fusion = _get_fusion_ptr();
  ACS_Fusion_VisualOnlySettings settings{};
  settings.colorMode = color_mode;
  sdk().ACS_Fusion_setVisualOnly(fusion, settings);
  _check_error("setVisualOnly");
}

void ThermalImage::set_blending_level(double level, int32_t color_mode) {
  ACS_Fusion* fusion = _get_fusion_ptr();
  ACS_Fusion_BlendingSettings settings{};
  settings.level = level;
  settings.colorMode = color_mode;
  sdk().ACS_Fusion_setBlending(fusion, settings);
  _check_error("setBlending");
}

// Fetches the photo into a temporary buffer just to look at its size; both sides must be above
// zero. Any failure, including an image without fusion data, is answered with false.
bool ThermalImage::has_visual_image() {
  // Declared outside the try block so that the handler can free it; null there means that nothing
  // was allocated yet.
  ACS_ImageBuffer* buffer = nullptr;
  try {
    ACS_Fusion* fusion = _get_fusion_ptr();
    buffer = sdk().ACS_ImageBuffer_alloc();
    if (buffer == nullptr) return false;
    sdk().ACS_Fusion_getVisualData(fusion, buffer);
    const bool present =
        sdk().ACS_ImageBuffer_getWidth(buffer) > 0 && sdk().ACS_ImageBuffer_getHeight(buffer) > 0;
    sdk().ACS_ImageBuffer_free(buffer);
    return present;
  } catch (...) {
    // Freeing can throw as well, and an exception leaving the handler would break the promise that
    // this method never throws.
    try {
      if (buffer != nullptr) sdk().ACS_ImageBuffer_free(buffer);
    } catch (...) {
    }
    return false;
  }
}

}  // namespace flir_sdk
