// Isotherms of ThermalImage: listing, adding, changing and removing them.
// Temperatures are degrees Celsius; colours are given as RGB.
#include <utility>

#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

// The engine holds fill colours as YCbCr, so the RGB value is converted here; get_isotherms
// converts it back for listing.
ACS_Isotherm_FillMode _make_isotherm_fill(ACS_Rgb color, int32_t blending) {
  ACS_Isotherm_FillMode fill{};
  fill.type = FILLMODE_BLENDED_COLOR;
  fill.value.color.blendingMode = blending;
  fill.value.color.color = sdk().ACS_Ycbcr_fromRgb(color);
  return fill;
}

// A zeroed type record with the fields of `type_code` filled from `values`.
ACS_Isotherm_Type make_type(int32_t type_code, const IsothermValues& v) {
  ACS_Isotherm_Type type{};
  type.type = type_code;
  // Only the values belonging to the chosen type are read. For ISOTHERM_ABOVE with cutoff 30.0 and
  // min_val 10.0, the record gets the cutoff of 30.0 and min_val is ignored.
  switch (type_code) {
    case ISOTHERM_ABOVE:
      type.value.above.cutoff = _make_thermal_value(v.cutoff);
      break;
    case ISOTHERM_BELOW:
      type.value.below.cutoff = _make_thermal_value(v.cutoff);
      break;
    case ISOTHERM_INTERVAL:
      type.value.interval.min = _make_thermal_value(v.min_val);
      type.value.interval.max = _make_thermal_value(v.max_val);
      break;
    case ISOTHERM_HUMIDITY:
      type.value.humidity.airHumidity = static_cast<float>(v.air_humidity);
      type.value.humidity.airHumidityAlarmLevel = static_cast<float>(v.alarm_level);
      type.value.humidity.atmosphericTemperature = _make_thermal_value(v.atm_temp);
      break;
    case ISOTHERM_INSULATION:
      type.value.insulation.indoorAirTemperature = _make_thermal_value(v.indoor_temp);
      type.value.insulation.outdoorAirTemperature = _make_thermal_value(v.outdoor_temp);
      type.value.insulation.insulationFactor = static_cast<float>(v.insulation_factor);
      break;
    // A code without a case keeps its number and zeroed values; nothing is thrown here, and the
    // record goes to the engine as it is.
    default:
      break;
  }
  return type;
}

}  // namespace

// The error check comes before the null check so that the engine's own reason is reported where it
// gives one. A null without an engine error still throws, so callers can use the result without
// testing it.
ACS_Isotherms* ThermalImage::_get_isotherms() {
  ACS_Isotherms* isotherms = sdk().ACS_ThermalImage_getIsotherms(_ptr);
  _check_error("getIsotherms");
  if (isotherms == nullptr) throw FLIRSDKError("getIsotherms returned NULL");
  return isotherms;
}

size_t ThermalImage::get_isotherms_count() {
  return sdk().ACS_Isotherms_size(_get_isotherms());
}

std::vector<size_t> ThermalImage::get_isotherm_ids() {
  std::vector<size_t> ids;
  ACS_ListIsotherm* list = sdk().ACS_Isotherms_getAll(_get_isotherms());
  // No list is treated as no isotherms, not as an error.
  if (list == nullptr) return ids;
  try {
    const size_t count = sdk().ACS_ListIsotherm_size(list);
    // Null items are skipped, so fewer ids than count may come back.
    for (size_t i = 0; i < count; ++i)
      if (ACS_Isotherm* item = sdk().ACS_ListIsotherm_item(list, i); item != nullptr)
        ids.push_back(sdk().ACS_Isotherm_getId(item));
  } catch (...) {
    sdk().ACS_ListIsotherm_free(list);
    throw;
  }
  sdk().ACS_ListIsotherm_free(list);
  return ids;
}

// Copies each isotherm's id, type and fill into plain records, which stay valid after the engine's
// list is freed. A failure on any item drops the whole listing and throws.
std::vector<IsothermData> ThermalImage::get_isotherms() {
  std::vector<IsothermData> isotherms;
  ACS_ListIsotherm* list = sdk().ACS_Isotherms_getAll(_get_isotherms());
  _check_error("Isotherms_getAll");
  if (list == nullptr) return isotherms;
  try {
    const size_t count = sdk().ACS_ListIsotherm_size(list);
    for (size_t i = 0; i < count; ++i) {
      const ACS_Isotherm* item = sdk().ACS_ListIsotherm_item(list, i);
      if (item == nullptr) continue;
      IsothermData data;
      data.id = sdk().ACS_Isotherm_getId(item);
      data.type = sdk().ACS_Isotherm_getType(item);
      // The getter returns a struct, which has no null to signal failure, so the error state is
      // checked before the value is kept.
      _check_error("Isotherm_getType");
      const ACS_Isotherm_FillMode fill = sdk().ACS_Isotherm_getFillMode(item);
      _check_error("Isotherm_getFillMode");
      data.fill_type = fill.type;
      // For other fills, blending and color keep the zeros from IsothermData.
      if (fill.type == FILLMODE_BLENDED_COLOR) {
        data.blending = fill.value.color.blendingMode;
        data.color = sdk().ACS_Rgb_fromYcbcr(fill.value.color.color);
      }
      isotherms.push_back(data);
    }
  } catch (...) {
    // The checks in the loop can throw, and the list has no owner that would free it, so it is
    // freed here as well as on the normal path.
    sdk().ACS_ListIsotherm_free(list);
    throw;
  }
  sdk().ACS_ListIsotherm_free(list);
  return isotherms;
}

// Shared end of the add_isotherm_* methods: they differ only in the type record and in the context
// text that names the failed call. The returned id is what the update and remove methods take.
size_t ThermalImage::_add_isotherm(const ACS_Isotherm_Type& type, ACS_Rgb color, int32_t blending,
                                   const char* context) {
  ACS_Isotherms* isotherms = _get_isotherms();
  const ACS_Isotherm_FillMode fill = _make_isotherm_fill(color, blending);
  ACS_Isotherm* isotherm = sdk().ACS_Isotherms_add(isotherms, &type, &fill);
  _check_error(context);
  if (isotherm == nullptr) throw FLIRSDKError("Isotherms_add returned NULL");
  return sdk().ACS_Isotherm_getId(isotherm);
}

// Only cutoff is set; the other members of IsothermValues keep their defaults, which make_type
// does not read for this type.
size_t ThermalImage::add_isotherm_above(double cutoff, ACS_Rgb color, int32_t blending) {
  IsothermValues values;
  values.cutoff = cutoff;
  return _add_isotherm(make_type(ISOTHERM_ABOVE, values), color, blending, "Isotherms_add above");
}

size_t ThermalImage::add_isotherm_below(double cutoff, ACS_Rgb color, int32_t blending) {
  IsothermValues values;
  values.cutoff = cutoff;
  return _add_isotherm(make_type(ISOTHERM_BELOW, values), color, blending, "Isotherms_add below");
}

// With 20.0 and 25.0 the record holds an interval from 20.0 to 25.0 degrees Celsius. The two
// limits are passed on in the order given, without being compared here.
size_t ThermalImage::add_isotherm_interval(double min_val, double max_val, ACS_Rgb color, int32_t blending) {
  IsothermValues values;
  values.min_val = min_val;
  values.max_val = max_val;
  return _add_isotherm(make_type(ISOTHERM_INTERVAL, values), color, blending, "Isotherms_add interval");
}

// Of the three values only atm_temp is a temperature and becomes a thermal value; the other two
// are narrowed to float.
size_t ThermalImage::add_isotherm_humidity(double air_humidity, double alarm_level, double atm_temp,
                                           ACS_Rgb color, int32_t blending) {
  IsothermValues values;
  values.air_humidity = air_humidity;
  values.alarm_level = alarm_level;
  values.atm_temp = atm_temp;
  return _add_isotherm(make_type(ISOTHERM_HUMIDITY, values), color, blending, "Isotherms_add humidity");
}

// Both temperatures become thermal values, while the factor is a plain number narrowed to float.
size_t ThermalImage::add_isotherm_insulation(double indoor_temp, double outdoor_temp,
                                             double insulation_factor, ACS_Rgb color, int32_t blending) {
  IsothermValues values;
  values.indoor_temp = indoor_temp;
  values.outdoor_temp = outdoor_temp;
  values.insulation_factor = insulation_factor;
  return _add_isotherm(make_type(ISOTHERM_INSULATION, values), color, blending, "Isotherms_add insulation");
}

// Searches a newly fetched list on each call, so isotherms added or removed since the last lookup
// are taken into account. An unknown id throws, so the result is never null.
ACS_Isotherm* ThermalImage::_find_isotherm_ptr(size_t iso_id) {
  ACS_ListIsotherm* fresh = sdk().ACS_Isotherms_getAll(_get_isotherms());
  if (fresh == nullptr) throw FLIRSDKError("Isotherm " + std::to_string(iso_id) + " not found (empty)");
  // The found handle lives as long as its list: keep the list until the next
  // lookup or close.
  ACS_ListIsotherm* previous = std::exchange(_iso_list_cache, fresh);
  // Freed only after the new list has taken its place, so the cache never holds a freed list. A
  // handle from an earlier lookup must not be used past this point.
  if (previous != nullptr) sdk().ACS_ListIsotherm_free(previous);
  const size_t count = sdk().ACS_ListIsotherm_size(fresh);
  for (size_t i = 0; i < count; ++i) {
    ACS_Isotherm* item = sdk().ACS_ListIsotherm_item(fresh, i);
    if (item != nullptr && sdk().ACS_Isotherm_getId(item) == iso_id) return item;
  }
  throw FLIRSDKError("Isotherm " + std::to_string(iso_id) + " not found");
}

// Replaces the whole type record instead of merging into it. Changing only max_val of an interval
// from 20.0 to 25.0 therefore still needs min_val = 20.0 in values, or the lower limit becomes the
// default of IsothermValues.
void ThermalImage::update_isotherm_type(size_t iso_id, int32_t type_code, const IsothermValues& values) {
  ACS_Isotherm* isotherm = _find_isotherm_ptr(iso_id);
  const ACS_Isotherm_Type type = make_type(type_code, values);
  sdk().ACS_Isotherm_setType(isotherm, &type);
  _check_error("Isotherm_setType");
}

// Always sets a blended colour fill, so an isotherm that was filled from a palette stops being so.
// Its type and temperatures are not touched.
void ThermalImage::update_isotherm_color(size_t iso_id, ACS_Rgb color, int32_t blending) {
  ACS_Isotherm* isotherm = _find_isotherm_ptr(iso_id);
  const ACS_Isotherm_FillMode fill = _make_isotherm_fill(color, blending);
  sdk().ACS_Isotherm_setFillMode(isotherm, &fill);
  _check_error("Isotherm_setFillMode");
}

// Passes the id straight to the engine, so no handle is looked up and the list kept by
// _find_isotherm_ptr stays as it was.
void ThermalImage::remove_isotherm(size_t iso_id) {
  sdk().ACS_Isotherms_remove(_get_isotherms(), iso_id);
}

// Empties the engine's collection in one call; the list kept from an earlier lookup is not freed
// here.
void ThermalImage::clear_isotherms() {
  sdk().ACS_Isotherms_clear(_get_isotherms());
}

}  // namespace flir_sdk
