/*
 * Names isotherm codes and builds SDK values. Both point-list overloads first convert their pairs
 * to an ACS_Point array, which list_from adds to a new list through the function table.
 */
#include "flir_sdk/sdk_values.h"

#include <cmath>

#include "flir_sdk/sdk_api.h"

namespace flir_sdk {

const char* isotherm_type_name(int32_t type) {
  switch (type) {
    case ISOTHERM_ABOVE:
      return "above";
    case ISOTHERM_BELOW:
      return "below";
    case ISOTHERM_INTERVAL:
      return "interval";
    case ISOTHERM_HUMIDITY:
      return "humidity";
    case ISOTHERM_INSULATION:
      return "insulation";
    default:
      return "unsupported";
  }
}
namespace {

// The new list is not freed here; ownership passes through _make_list_point to its caller.
ACS_ListPoint* list_from(const std::vector<ACS_Point>& array) {
  ACS_ListPoint* list = sdk().ACS_ListPoint_create();
  sdk().ACS_ListPoint_addPoints(list, array.data(), array.size());
  return list;
}

}  // namespace

ACS_ThermalValue _make_thermal_value(double value, int32_t unit) {
  // Empty braces zero any field that isn't set below.
  ACS_ThermalValue result{};
  result.value = value;
  result.unit = unit;
  result.state = 1;
  return result;
}

ACS_ListPoint* _make_list_point(const std::vector<std::pair<double, double>>& points) {
  std::vector<ACS_Point> array;
  array.reserve(points.size());
  // Truncation turns 3.9 into 3 and -3.9 into -3. Coordinates must be finite and fit int32_t,
  // since converting any other double is undefined.
  for (const auto& [x, y] : points)
    array.push_back(ACS_Point{static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y))});
  return list_from(array);
}

ACS_ListPoint* _make_list_point(const std::vector<std::pair<int32_t, int32_t>>& points) {
  std::vector<ACS_Point> array;
  array.reserve(points.size());
  for (const auto& [x, y] : points) array.push_back(ACS_Point{x, y});
  return list_from(array);
}

}  // namespace flir_sdk
