/*
 * Turns each isotherm into a JSON object: id and type first, then the values belonging to that
 * type, then the fill. Stored temperatures are taken as Celsius and converted to the requested
 * unit on the way out, while percentages are written unchanged. The list keeps the order of the
 * input, and no isotherms give an empty array.
 */
#include "isotherm_json.h"

#include <cstdio>

#include "flir_sdk/sdk_values.h"
#include "isotherm_spec.h"

namespace quarn_tool {
namespace {

using flir_sdk::TemperatureUnit;

// For example, 100 °C becomes 100 * 9 / 5 + 32 = 212 in Fahrenheit and 373.15 in Kelvin.
double from_celsius(double celsius, TemperatureUnit unit) {
  switch (unit) {
    case TemperatureUnit::FAHRENHEIT:
      return celsius * 9.0 / 5.0 + 32.0;
    case TemperatureUnit::KELVIN:
      return celsius + 273.15;
    case TemperatureUnit::CELSIUS:
      break;
  }
  return celsius;
}

const char* blending_name(int32_t blending) {
  switch (blending) {
    case flir_sdk::BLENDING_TRANSPARENT:
      return "transparent";
    case flir_sdk::BLENDING_FOLLOW_Y:
      return "follow_y";
    case flir_sdk::BLENDING_LINKED_Y:
      return "linked_y";
    // Every blending value without a case of its own is reported as solid.
    default:
      return "solid";
  }
}

// The type code decides which member of the value record is read, so a case must touch only the
// member that matches its label.
void add_values(Json& json, const ACS_Isotherm_Type& type, TemperatureUnit unit) {
  const auto temperature = [&](const char* name, const ACS_ThermalValue& v) {
    json[name] = from_celsius(v.value, unit);
  };
  const ACS_Isotherm_TypeValue& v = type.value;
  switch (type.type) {
    case flir_sdk::ISOTHERM_ABOVE:
      temperature("cutoff", v.above.cutoff);
      break;
    case flir_sdk::ISOTHERM_BELOW:
      temperature("cutoff", v.below.cutoff);
      break;
    case flir_sdk::ISOTHERM_INTERVAL:
      temperature("min", v.interval.min);
      temperature("max", v.interval.max);
      break;
    case flir_sdk::ISOTHERM_HUMIDITY:
      // Percentages bypass the temperature helper, since a unit conversion would corrupt them.
      json["airHumidity"] = static_cast<double>(v.humidity.airHumidity);
      json["airHumidityAlarmLevel"] = static_cast<double>(v.humidity.airHumidityAlarmLevel);
      temperature("atmosphericTemperature", v.humidity.atmosphericTemperature);
      temperature("dewPointTemperature", v.humidity.dewPointTemperature);
      temperature("thresholdTemperature", v.humidity.thresholdTemperature);
      break;
    case flir_sdk::ISOTHERM_INSULATION:
      temperature("indoorAirTemperature", v.insulation.indoorAirTemperature);
      temperature("outdoorAirTemperature", v.insulation.outdoorAirTemperature);
      json["insulationFactor"] = static_cast<double>(v.insulation.insulationFactor);
      temperature("insulationTemperature", v.insulation.insulationTemperature);
      break;
    // An unknown type adds no value keys; its object still gets id, type and fill.
    default:
      break;
  }
}

}  // namespace

Json isotherms_json(const std::vector<flir_sdk::IsothermData>& isotherms, TemperatureUnit unit) {
  Json list = Json::array();
  for (const auto& isotherm : isotherms) {
    Json json{{"id", static_cast<uint64_t>(isotherm.id)}, {"type", isotherm_type_name(isotherm.type.type)}};
    add_values(json, isotherm.type, unit);
    // A palette fill has no single colour, so the "color" key is left out and readers must treat
    // it as optional.
    if (isotherm.fill_type == flir_sdk::FILLMODE_PALETTE) {
      json["fill"] = "palette";
    } else {
      // Eight bytes hold '#', six hex digits and the terminating zero; red 191, green 0, blue 0
      // gives "#BF0000".
      char color[8];
      std::snprintf(color, sizeof color, "#%02X%02X%02X", isotherm.color.r, isotherm.color.g,
                    isotherm.color.b);
      json["color"] = color;
      json["fill"] = blending_name(isotherm.blending);
    }
    list.push_back(std::move(json));
  }
  return list;
}

}  // namespace quarn_tool
