#pragma once
// Opening an input image the way every command needs it: the chosen unit
// first, then the parameter overrides, so temperatures read afterwards use
// both.
#include <string>

#include "cli_options.h"
#include "flir_sdk/thermal_image.h"

namespace quarn_tool {

flir_sdk::ThermalImage open_prepared_image(const std::string& path, const Options& options);

// The chosen unit, then the parameter overrides, on an open image.
void prepare_image(flir_sdk::ThermalImage& image, const Options& options);

// One-line text of any error, for "quarn-thermal: FILE: reason".
std::string one_line(const std::string& message);

}  // namespace quarn_tool
