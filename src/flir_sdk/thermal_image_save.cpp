// Saving ThermalImage as radiometric JPEG or FFF through the SDK.
#include "flir_sdk/check_error.h"
#include "flir_sdk/native_path.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

void ThermalImage::save(const std::string& file_path, FileFormat file_format) {
  // Checked while the native string lives: freeing it resets the SDK's last error.
  const NativePath native(file_path);
  sdk().ACS_ThermalImage_saveAs(_ptr, native.get(), code_of(file_format));
  _check_error("saveAs " + file_path);
}

void ThermalImage::save_with_overlay(const std::string& file_path, FileFormat file_format) {
  _ensure_colorizer();
  sdk().ACS_Renderer_update(_renderer_ptr);
  const ACS_ImageBuffer* overlay = sdk().ACS_Renderer_getImage(_renderer_ptr);
  _check_error("getImage (overlay)");
  const NativePath native(file_path);
  sdk().ACS_ThermalImage_saveAsWithOverlay(_ptr, native.get(), overlay, code_of(file_format));
  _check_error("saveAsWithOverlay " + file_path);
}

}  // namespace flir_sdk
