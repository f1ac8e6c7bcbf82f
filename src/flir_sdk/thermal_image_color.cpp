// Palette, span, colour distribution and rotation of ThermalImage.
#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

void ThermalImage::set_palette(PalettePreset preset) {
  sdk().ACS_ThermalImage_setPalettePreset(_ptr, code_of(preset));
  _check_error("setPalettePreset");
}

// Gives "unknown" both when there is no palette and when the palette has no name. The palette
// handle is freed on every path, whether the method returns or throws.
std::string ThermalImage::get_palette_name() {
  ACS_Palette* palette = sdk().ACS_ThermalImage_getPalette(_ptr);
  try {
    _check_error("getPalette");
  } catch (...) {
    // The check can throw although a palette was returned, so the handle is freed before the error
    // travels on.
    if (palette != nullptr) sdk().ACS_Palette_free(palette);
    throw;
  }
  if (palette == nullptr) return "unknown";
  std::string name = "unknown";
  try {
    // The text is decoded into a string of our own while the palette still exists; the pointer is
    // not used after the free.
    if (const char* text = sdk().ACS_Palette_getName(palette); text != nullptr)
      name = decode_utf8_lossy(text);
  } catch (...) {
    sdk().ACS_Palette_free(palette);
    throw;
  }
  sdk().ACS_Palette_free(palette);
  return name;
}

std::vector<ACS_Rgb> ThermalImage::get_palette_colors() {
  ACS_Palette* palette = sdk().ACS_ThermalImage_getPalette(_ptr);
  std::vector<ACS_Rgb> colors;
  try {
    _check_error("getPalette");
    // Nothing to free in this case, so the early return skips the call at the end.
    if (palette == nullptr) return colors;
    const size_t count = sdk().ACS_Palette_getColorCount(palette);
    _check_error("Palette_getColorCount");
    colors.reserve(count);
    for (size_t i = 0; i < count; ++i) colors.push_back(sdk().ACS_Palette_getColor(palette, i));
    // One check after the loop stands for all the colour reads; if it throws, the partly filled
    // list is dropped.
    _check_error("Palette_getColor");
  } catch (...) {
    if (palette != nullptr) sdk().ACS_Palette_free(palette);
    throw;
  }
  sdk().ACS_Palette_free(palette);
  return colors;
}

std::pair<double, double> ThermalImage::get_scale_range() {
  ACS_Scale* scale = sdk().ACS_ThermalImage_getScale(_ptr);
  _check_error("getScale");
  if (scale == nullptr) return {0.0, 0.0};
  const double min_value = sdk().ACS_Scale_getScaleMin(scale).value;
  const double max_value = sdk().ACS_Scale_getScaleMax(scale).value;
  return {min_value, max_value};
}

void ThermalImage::set_scale_range(double min_val, double max_val) {
  // Automatic scale is switched through _colorizer_view, which is null until a colorizer exists,
  // so this call has to come first.
  _ensure_colorizer();
  sdk().ACS_Colorizer_setAutoScale(_colorizer_view, false);
  ACS_Scale* scale = sdk().ACS_ThermalImage_getScale(_ptr);
  // A missing scale is an error here, while get_scale_range answers it with zeros. Automatic scale
  // is already off when this throws.
  if (scale == nullptr) throw FLIRSDKError("getScale returned NULL");
  sdk().ACS_Scale_setScale(scale, _make_thermal_value(min_val), _make_thermal_value(max_val));
  _check_error("setScale");
}

void ThermalImage::set_auto_scale(bool enabled) {
  _ensure_colorizer();
  sdk().ACS_Colorizer_setAutoScale(_colorizer_view, enabled);
}

ColorDistributionMode ThermalImage::get_color_distribution_mode() {
  const int32_t code = sdk().ACS_ThermalImage_getColorDistributionMode(_ptr);
  // Checked before the conversion, so the code of a failed read is never mapped to a mode.
  _check_error("getColorDistributionMode");
  return color_distribution_mode_from_code(code);
}

void ThermalImage::set_color_distribution_mode(ColorDistributionMode mode) {
  sdk().ACS_ThermalImage_setColorDistributionMode(_ptr, code_of(mode));
  _check_error("setColorDistributionMode");
}

std::vector<double> ThermalImage::get_palette_positions(const std::vector<double>& temperatures) {
  // Sized up front because the engine writes straight into it. Results keep the order of the
  // input: positions[i] belongs to temperatures[i].
  std::vector<double> positions(temperatures.size());
  sdk().ACS_ThermalImage_getPalettePositions(_ptr, temperatures.data(), positions.data(),
                                             temperatures.size());
  _check_error("getPalettePositions");
  return positions;
}

void ThermalImage::set_rotation(int32_t angle) {
  sdk().ACS_ThermalImage_setRotationAngle(_ptr, angle);
  _check_error("setRotationAngle");
}

}  // namespace flir_sdk
