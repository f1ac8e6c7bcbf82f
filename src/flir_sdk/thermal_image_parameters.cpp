// Thermal parameters of ThermalImage: reading them and their setters.
#include "flir_sdk/check_error.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

ThermalParameters ThermalImage::get_thermal_parameters() {
  const ACS_ThermalParameters* params = sdk().ACS_ThermalImage_getThermalParameters(_ptr);
  // Checked before the first getter, so that params is not read after a failed fetch.
  _check_error("getThermalParameters");
  ThermalParameters result;
  result.distance = sdk().ACS_ThermalParameters_getObjectDistance(params);
  result.emissivity = sdk().ACS_ThermalParameters_getObjectEmissivity(params);
  result.reflected_temp = sdk().ACS_ThermalParameters_getObjectReflectedTemperature(params).value;
  result.humidity = sdk().ACS_ThermalParameters_getRelativeHumidity(params);
  result.atmospheric_temp = sdk().ACS_ThermalParameters_getAtmosphericTemperature(params).value;
  // Read only: none of the setters below changes this value.
  result.atmospheric_transmission = sdk().ACS_ThermalParameters_getAtmosphericTransmission(params);
  result.ext_optics_temp = sdk().ACS_ThermalParameters_getExternalOpticsTemperature(params).value;
  result.ext_optics_transmission = sdk().ACS_ThermalParameters_getExternalOpticsTransmission(params);
  return result;
}

// The value goes to the SDK as given, with no range check here; a refusal shows only in the error
// check that follows.
void ThermalImage::set_emissivity(double value) {
  sdk().ACS_ThermalParameters_setObjectEmissivity(sdk().ACS_ThermalImage_getThermalParameters(_ptr), value);
  // Must directly follow the setter, because the SDK keeps just its last error and another call
  // could replace it.
  _check_error("setObjectEmissivity");
}

void ThermalImage::set_distance(double value) {
  sdk().ACS_ThermalParameters_setObjectDistance(sdk().ACS_ThermalImage_getThermalParameters(_ptr), value);
  _check_error("setObjectDistance");
}

// The bare number gets its unit from _make_thermal_value, so callers must pass it in the unit that
// function assumes.
void ThermalImage::set_reflected_temperature(double value) {
  sdk().ACS_ThermalParameters_setObjectReflectedTemperature(sdk().ACS_ThermalImage_getThermalParameters(_ptr),
                                                            _make_thermal_value(value));
  _check_error("setObjectReflectedTemperature");
}

void ThermalImage::set_humidity(double value) {
  sdk().ACS_ThermalParameters_setRelativeHumidity(sdk().ACS_ThermalImage_getThermalParameters(_ptr), value);
  _check_error("setRelativeHumidity");
}

void ThermalImage::set_atmospheric_temperature(double value) {
  sdk().ACS_ThermalParameters_setAtmosphericTemperature(sdk().ACS_ThermalImage_getThermalParameters(_ptr),
                                                        _make_thermal_value(value));
  _check_error("setAtmosphericTemperature");
}

void ThermalImage::set_ext_optics_temperature(double value) {
  sdk().ACS_ThermalParameters_setExternalOpticsTemperature(sdk().ACS_ThermalImage_getThermalParameters(_ptr),
                                                           _make_thermal_value(value));
  _check_error("setExternalOpticsTemperature");
}

// A plain factor, unlike the optics temperature above, so it is not wrapped as a thermal value.
void ThermalImage::set_ext_optics_transmission(double value) {
  sdk().ACS_ThermalParameters_setExternalOpticsTransmission(sdk().ACS_ThermalImage_getThermalParameters(_ptr),
                                                            value);
  _check_error("setExternalOpticsTransmission");
}

}  // namespace flir_sdk
