#include "isotherm/isotherm_conditions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/engine_error.h"

namespace quarn::isotherm {
namespace {

constexpr double kAbsoluteZeroCelsius = -273.15;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Where the Magnus formula is used at all; beyond it the fit means nothing.
constexpr double kMagnusLowest = -100.0;
constexpr double kMagnusHighest = 100.0;

ACS_ThermalValue celsius(double value) noexcept {
  return ACS_ThermalValue{value, ACS_CELSIUS, 1};
}

void check_temperature(const ACS_ThermalValue& value, const char* what) {
  if (!std::isfinite(value.value) || value.value < kAbsoluteZeroCelsius)
    throw EngineError(
        ErrorCode::out_of_range,
        std::string("isotherm ") + what + " " + std::to_string(value.value) + " degC is not a temperature");
}

void check_percent(double value, const char* what) {
  if (!(value > 0.0 && value <= 100.0))
    throw EngineError(ErrorCode::out_of_range, std::string("isotherm ") + what + " " + std::to_string(value) +
                                                   " % lies outside (0, 100]");
}

double magnus_dew_point(double air_celsius, double ratio) noexcept {
  const double gamma = std::log(ratio) + kMagnusB * air_celsius / (kMagnusC + air_celsius);
  return kMagnusC * gamma / (kMagnusB - gamma);
}

}  // namespace

double dew_point(double air_celsius, double relative_humidity_percent) noexcept {
  return magnus_dew_point(air_celsius, relative_humidity_percent / 100.0);
}

double condensation_threshold(double air_celsius, double relative_humidity_percent,
                              double alarm_level_percent) noexcept {
  return magnus_dew_point(air_celsius, relative_humidity_percent / alarm_level_percent);
}

double insulation_temperature(double indoor_celsius, double outdoor_celsius, double factor_percent) noexcept {
  return outdoor_celsius + factor_percent / 100.0 * (indoor_celsius - outdoor_celsius);
}

void check_type(const ACS_Isotherm_Type& type) {
  const ACS_Isotherm_TypeValue& v = type.value;
  switch (type.type) {
    case ACS_ISOTHERM_ABOVE:
      check_temperature(v.above.cutoff, "cutoff");
      return;
    case ACS_ISOTHERM_BELOW:
      check_temperature(v.below.cutoff, "cutoff");
      return;
    case ACS_ISOTHERM_INTERVAL:
      check_temperature(v.interval.min, "minimum");
      check_temperature(v.interval.max, "maximum");
      return;
    case ACS_ISOTHERM_HUMIDITY: {
      check_percent(v.humidity.airHumidity, "air humidity");
      check_percent(v.humidity.airHumidityAlarmLevel, "alarm level");
      const double air = v.humidity.atmosphericTemperature.value;
      if (!(air >= kMagnusLowest && air <= kMagnusHighest))
        throw EngineError(ErrorCode::out_of_range, "isotherm air temperature " + std::to_string(air) +
                                                       " degC lies outside -100..100 degC, where the "
                                                       "dew point can be computed");
      return;
    }
    case ACS_ISOTHERM_INSULATION:
      check_temperature(v.insulation.indoorAirTemperature, "indoor temperature");
      check_temperature(v.insulation.outdoorAirTemperature, "outdoor temperature");
      if (!std::isfinite(v.insulation.insulationFactor))
        throw EngineError(ErrorCode::out_of_range, "isotherm insulation factor is not a number");
      return;
    default:
      throw EngineError(ErrorCode::invalid_argument,
                        "unsupported isotherm type " + std::to_string(type.type));
  }
}

ACS_Isotherm_Type completed(const ACS_Isotherm_Type& type) noexcept {
  ACS_Isotherm_Type out{};
  out.type = type.type;
  const ACS_Isotherm_TypeValue& v = type.value;
  switch (type.type) {
    case ACS_ISOTHERM_ABOVE:
      out.value.above.cutoff = celsius(v.above.cutoff.value);
      break;
    case ACS_ISOTHERM_BELOW:
      out.value.below.cutoff = celsius(v.below.cutoff.value);
      break;
    case ACS_ISOTHERM_INTERVAL:
      out.value.interval.min = celsius(v.interval.min.value);
      out.value.interval.max = celsius(v.interval.max.value);
      break;
    case ACS_ISOTHERM_HUMIDITY: {
      auto& h = out.value.humidity;
      h.airHumidity = v.humidity.airHumidity;
      h.airHumidityAlarmLevel = v.humidity.airHumidityAlarmLevel;
      const double air = v.humidity.atmosphericTemperature.value;
      h.atmosphericTemperature = celsius(air);
      h.dewPointTemperature = celsius(dew_point(air, h.airHumidity));
      h.thresholdTemperature = celsius(condensation_threshold(air, h.airHumidity, h.airHumidityAlarmLevel));
      break;
    }
    case ACS_ISOTHERM_INSULATION: {
      auto& i = out.value.insulation;
      i.indoorAirTemperature = celsius(v.insulation.indoorAirTemperature.value);
      i.outdoorAirTemperature = celsius(v.insulation.outdoorAirTemperature.value);
      i.insulationFactor = v.insulation.insulationFactor;
      i.insulationTemperature = celsius(insulation_temperature(
          i.indoorAirTemperature.value, i.outdoorAirTemperature.value, i.insulationFactor));
      break;
    }
    default:
      break;
  }
  return out;
}

TemperatureBand band_of(const ACS_Isotherm_Type& type) noexcept {
  const ACS_Isotherm_TypeValue& v = type.value;
  switch (type.type) {
    case ACS_ISOTHERM_ABOVE:
      return {v.above.cutoff.value, kInfinity, false, false};
    case ACS_ISOTHERM_BELOW:
      return {-kInfinity, v.below.cutoff.value, false, false};
    case ACS_ISOTHERM_INTERVAL:
      return {std::min(v.interval.min.value, v.interval.max.value),
              std::max(v.interval.min.value, v.interval.max.value), false, false};
    case ACS_ISOTHERM_HUMIDITY:
      return {-kInfinity, v.humidity.thresholdTemperature.value, false, false};
    case ACS_ISOTHERM_INSULATION: {
      // The index falls below the factor on the outdoor side of the
      // insulation temperature, whichever side is warmer; equal indoor and
      // outdoor temperatures give no index at all.
      const double indoor = v.insulation.indoorAirTemperature.value;
      const double outdoor = v.insulation.outdoorAirTemperature.value;
      const double at_factor = v.insulation.insulationTemperature.value;
      if (indoor > outdoor) return {-kInfinity, at_factor, false, true};
      if (indoor < outdoor) return {at_factor, kInfinity, true, false};
      return {1.0, 0.0, false, false};
    }
    default:
      return {1.0, 0.0, false, false};
  }
}

}  // namespace quarn::isotherm
