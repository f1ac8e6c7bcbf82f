#pragma once
// The --isotherm options of render and convert:
//   above:T[:RRGGBB]  below:T[:RRGGBB]  interval:LO:HI[:RRGGBB]
//   humidity:RH:ALARM:TAIR[:RRGGBB]  insulation:TIN:TOUT:FACTOR[:RRGGBB]
// Temperatures in the command's unit, humidity, alarm level and factor in
// percent; a colour left out is the type's default; the fill is solid.
#include <string>
#include <vector>

#include "flir_sdk/enums.h"
#include "flir_sdk/thermal_image.h"

namespace quarn_tool {

struct IsothermSpec {
  int32_t type = 0;                 // ISOTHERM_ABOVE, ...
  flir_sdk::IsothermValues values;  // temperatures in degrees Celsius
  ACS_Rgb color{};
};

// Throws UsageError naming the option and what is wrong with it.
IsothermSpec parse_isotherm_spec(const std::string& text, flir_sdk::TemperatureUnit unit);

// Adds the isotherms to the image in order, after those it already has.
void add_isotherms(flir_sdk::ThermalImage& image, const std::vector<IsothermSpec>& specs);

}  // namespace quarn_tool
