#pragma once
// The names palettes, colour distributions and fusion modes go by on the
// command line and in the Python module. Matching ignores letter case, spaces, '-', '_' and '/', so
// the names files store ("iron", "Rainbow HC"), the viewer's menu texts
// ("White Hot", "B/W") and the enumerators ("RAIN_HC") all work; the
// palettes' names are the shared table's (rules/palette_names.h).
#include <optional>
#include <string>

#include "flir_sdk/enums.h"

namespace flir_sdk {

std::optional<flir_sdk::PalettePreset> palette_from_name(const std::string& name);
std::optional<flir_sdk::ColorDistributionMode> distribution_from_name(const std::string& name);
// thermal, visual, pip, msx or blending.
std::optional<flir_sdk::FusionMode> render_mode_from_name(const std::string& name);
// The short name of a mode render offers ("msx"); the enumerator name otherwise.
std::string render_mode_name(flir_sdk::FusionMode mode);

// "C", "F" or "K": the letter a unit goes by in options and outputs.
std::string unit_letter(flir_sdk::TemperatureUnit unit);

// "arctic, blackhot, ..." for an error that lists the valid choices.
std::string palette_name_list();
std::string distribution_name_list();
std::string render_mode_name_list();

}  // namespace flir_sdk
