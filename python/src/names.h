#pragma once
// The texts by which Python callers name units, palettes, fusion modes and
// file formats, and their access-layer values. Unknown names raise
// ValueError listing the accepted ones.
#include <optional>
#include <string>
#include <vector>

#include "flir_sdk/enums.h"

namespace quarn_python {

// "C", "F" or "K" (any case; "celsius", "fahrenheit", "kelvin" too).
flir_sdk::TemperatureUnit unit_from_name(const std::string& name);
std::string unit_name(flir_sdk::TemperatureUnit unit);
// Nothing for nothing (the image's own unit).
std::optional<flir_sdk::TemperatureUnit> unit_choice(const std::optional<std::string>& name);

// Palettes, colour distributions and fusion modes by the names the
// quarn-thermal tool's render command takes ("iron", "Rain HC", "msx",
// "pip" or "picture_in_picture", ...; any case).
flir_sdk::PalettePreset palette_from_name(const std::string& name);
flir_sdk::ColorDistributionMode distribution_from_name(const std::string& name);
flir_sdk::FusionMode fusion_from_name(const std::string& name);
std::vector<std::string> palette_names();
std::vector<std::string> distribution_names();
std::vector<std::string> fusion_names();

// "jpeg" (or "jpg") and "fff"; nothing picks FFF for a path ending in ".fff"
// (any case) and a radiometric JPEG otherwise.
flir_sdk::FileFormat format_for(const std::optional<std::string>& name, const std::string& path);

}  // namespace quarn_python
