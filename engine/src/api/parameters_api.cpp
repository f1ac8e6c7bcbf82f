// Thermal parameters: a view owned by the image. Temperatures pass in and out
// in the image's current unit (the unit field of an incoming value is not
// looked at); humidity and transmissions are fractions, distance metres.
#include "api/api_guard.h"
#include "api/image_views.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"

using quarn::guarded;
using quarn::guarded_void;
using quarn::ObjectParameters;

namespace {

// Fallback of the temperature getters when a call fails; the last field, the valid flag, is 0.
constexpr ACS_ThermalValue kNoValue{0.0, 0, 0};

// Shared body of the getters for plain numbers: pick selects one field of the parameters, which is
// returned without conversion, or 0 if the call fails.
template <typename Pick>
double number(const ACS_ThermalParameters* params, Pick&& pick) {
  return guarded<double>(0.0, [&] { return pick(quarn::data_of(params).parameters()); });
}

// Shared body of the temperature getters. The parameters are stored in kelvin and converted on
// each read, so the same stored 293.15 K reads as 20 in Celsius and as 68 once the image is
// switched to Fahrenheit.
template <typename Pick>
ACS_ThermalValue temperature(const ACS_ThermalParameters* params, Pick&& pick) {
  return guarded<ACS_ThermalValue>(kNoValue, [&] {
    const quarn::ImageData& data = quarn::data_of(params);
    return quarn::thermal_value(quarn::kelvin_to_unit(pick(data.parameters()), data.unit()), data);
  });
}

// Shared body of the setters. It edits a copy of the parameters and hands the whole set to
// set_parameters, so no setter writes to the image's stored values directly.
template <typename Change>
void change(ACS_ThermalParameters* params, Change&& change) {
  guarded_void([&] {
    quarn::ImageData& data = quarn::data_of(params);
    ObjectParameters updated = data.parameters();
    // This calls the function passed in, whose name hides the template's own. It also receives the
    // image's unit, which only the temperature setters use.
    change(updated, data.unit());
    data.set_parameters(updated);
  });
}

// Inverse of the conversion in temperature(): 20 with an image in Celsius is stored as 293.15 K.
// Only the number is read, so the valid flag has no effect either.
double to_kelvin(ACS_ThermalValue value, quarn::TemperatureUnit unit) {
  return quarn::unit_to_kelvin(value.value, unit);
}

}  // namespace

extern "C" {

ACS_API ACS_ThermalParameters* ACS_ThermalImage_getThermalParameters(ACS_ThermalImage* image) {
  return guarded<ACS_ThermalParameters*>(nullptr, [&] {
    // Called for its check alone, and its result is dropped. It has to come first, because the
    // next line dereferences the handle.
    quarn::opened(image);
    return quarn::parameters_view(*image);
  });
}

// Metres, as stored.
ACS_API double ACS_ThermalParameters_getObjectDistance(const ACS_ThermalParameters* params) {
  return number(params, [](const ObjectParameters& p) { return p.distance_m; });
}

ACS_API double ACS_ThermalParameters_getObjectEmissivity(const ACS_ThermalParameters* params) {
  return number(params, [](const ObjectParameters& p) { return p.emissivity; });
}

// Reads reflected_k, the field that the matching setter fills in kelvin.
ACS_API ACS_ThermalValue
ACS_ThermalParameters_getObjectReflectedTemperature(const ACS_ThermalParameters* params) {
  return temperature(params, [](const ObjectParameters& p) { return p.reflected_k; });
}

ACS_API double ACS_ThermalParameters_getRelativeHumidity(const ACS_ThermalParameters* params) {
  return number(params, [](const ObjectParameters& p) { return p.relative_humidity; });
}

ACS_API ACS_ThermalValue
ACS_ThermalParameters_getAtmosphericTemperature(const ACS_ThermalParameters* params) {
  return temperature(params, [](const ObjectParameters& p) { return p.atmospheric_k; });
}

// This value is asked of the image data and not read from the stored parameters, so it does not go
// through number(), and there is no setter for it here.
ACS_API double ACS_ThermalParameters_getAtmosphericTransmission(const ACS_ThermalParameters* params) {
  return guarded<double>(0.0, [&] { return quarn::data_of(params).atmospheric_transmission(); });
}

// The external optics of the interface are the window fields of the engine's parameters; the
// transmission below follows the same naming.
ACS_API ACS_ThermalValue
ACS_ThermalParameters_getExternalOpticsTemperature(const ACS_ThermalParameters* params) {
  return temperature(params, [](const ObjectParameters& p) { return p.window_k; });
}

ACS_API double ACS_ThermalParameters_getExternalOpticsTransmission(const ACS_ThermalParameters* params) {
  return number(params, [](const ObjectParameters& p) { return p.window_transmission; });
}

// The number is passed on unchecked at this level, as in the other setters; only set_parameters
// sees the complete updated set.
ACS_API void ACS_ThermalParameters_setObjectDistance(ACS_ThermalParameters* params, double meters) {
  change(params, [&](ObjectParameters& p, quarn::TemperatureUnit) { p.distance_m = meters; });
}

ACS_API void ACS_ThermalParameters_setObjectEmissivity(ACS_ThermalParameters* params, double emissivity) {
  change(params, [&](ObjectParameters& p, quarn::TemperatureUnit) { p.emissivity = emissivity; });
}

// The number is taken in the unit the image has at the time of the call, so set the unit before
// passing temperatures.
ACS_API void ACS_ThermalParameters_setObjectReflectedTemperature(ACS_ThermalParameters* params,
                                                                 ACS_ThermalValue value) {
  change(params,
         [&](ObjectParameters& p, quarn::TemperatureUnit unit) { p.reflected_k = to_kelvin(value, unit); });
}

// A fraction, so 50 % is passed as 0.5.
ACS_API void ACS_ThermalParameters_setRelativeHumidity(ACS_ThermalParameters* params, double fraction) {
  change(params, [&](ObjectParameters& p, quarn::TemperatureUnit) { p.relative_humidity = fraction; });
}

ACS_API void ACS_ThermalParameters_setAtmosphericTemperature(ACS_ThermalParameters* params,
                                                             ACS_ThermalValue value) {
  change(params,
         [&](ObjectParameters& p, quarn::TemperatureUnit unit) { p.atmospheric_k = to_kelvin(value, unit); });
}

ACS_API void ACS_ThermalParameters_setExternalOpticsTemperature(ACS_ThermalParameters* params,
                                                                ACS_ThermalValue value) {
  change(params,
         [&](ObjectParameters& p, quarn::TemperatureUnit unit) { p.window_k = to_kelvin(value, unit); });
}

// Also a fraction: 0.9 means that the window lets 90 % through.
ACS_API void ACS_ThermalParameters_setExternalOpticsTransmission(ACS_ThermalParameters* params,
                                                                 double fraction) {
  change(params, [&](ObjectParameters& p, quarn::TemperatureUnit) { p.window_transmission = fraction; });
}

}  // extern "C"
