#pragma once
// The isotherms of an image in the info command's JSON: an array of objects
// with id, type, the type's values under the field names of the SDK's
// records (temperatures in the command's unit, humidity, alarm level and
// factor in percent) and the fill.
#include <vector>

#include "flir_sdk/enums.h"
#include "flir_sdk/isotherm_data.h"
#include "json_output.h"

namespace quarn_tool {

Json isotherms_json(const std::vector<flir_sdk::IsothermData>& isotherms, flir_sdk::TemperatureUnit unit);

}  // namespace quarn_tool
