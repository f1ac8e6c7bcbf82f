/*
 * Turns an isotherm's settings into the band of temperatures it marks. check_type() rejects
 * unusable values, completed() computes the derived temperatures, and band_of() reads those stored
 * results instead of computing them, so the three must run in that order. The last two are
 * noexcept and report no bad input themselves.
 */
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

void check_temperature(double value, const char* what) {
  // NaN needs the isfinite() test, since comparing it with absolute zero is false and would let it
  // through.
  if (!std::isfinite(value) || value < kAbsoluteZeroCelsius)
    throw EngineError(ErrorCode::out_of_range, std::string("isotherm ") + what + " " + std::to_string(value) +
                                                   " degC is not a temperature");
}

void check_percent(double value, const char* what) {
  // The range is written negated so that NaN fails too. Zero is excluded because the humidity goes
  // into a logarithm and the alarm level is a divisor.
  if (!(value > 0.0 && value <= 100.0))
    throw EngineError(ErrorCode::out_of_range, std::string("isotherm ") + what + " " + std::to_string(value) +
                                                   " % lies outside (0, 100]");
}

double magnus_dew_point(double air_celsius, double ratio) noexcept {
  // The ratio is a fraction, not a percentage. At ratio 1 the logarithm is 0 and the result is the
  // air temperature itself. With air at -100 degC or above, the divisor here stays at 143.12 or
  // more.
  const double gamma = std::log(ratio) + kMagnusB * air_celsius / (kMagnusC + air_celsius);
  return kMagnusC * gamma / (kMagnusB - gamma);
}

}  // namespace

double dew_point(double air_celsius, double relative_humidity_percent) noexcept {
  return magnus_dew_point(air_celsius, relative_humidity_percent / 100.0);
}

double condensation_threshold(double air_celsius, double relative_humidity_percent,
                              double alarm_level_percent) noexcept {
  // The percent signs cancel, so no division by 100 is needed. Air at 20 degC and 50 % humidity
  // has its dew point near 9.3 degC; an alarm level of 80 % gives the ratio 0.625 and a threshold
  // near 12.6 degC. At 100 % the threshold equals the dew point.
  return magnus_dew_point(air_celsius, relative_humidity_percent / alarm_level_percent);
}

double insulation_temperature(double indoor_celsius, double outdoor_celsius, double factor_percent) noexcept {
  // The thermal index solved for the surface temperature: indoor 20, outdoor 0 and factor 70 give
  // 14 degC.
  return outdoor_celsius + factor_percent / 100.0 * (indoor_celsius - outdoor_celsius);
}

void check_type(const IsothermType& type) {
  switch (type.kind) {
    case IsothermKind::above:
    case IsothermKind::below:
      check_temperature(type.cutoff, "cutoff");
      return;
    case IsothermKind::interval:
      check_temperature(type.minimum, "minimum");
      check_temperature(type.maximum, "maximum");
      return;
    case IsothermKind::humidity: {
      check_percent(type.air_humidity, "air humidity");
      check_percent(type.alarm_level, "alarm level");
      const double air = type.air;
      if (!(air >= kMagnusLowest && air <= kMagnusHighest))
        throw EngineError(ErrorCode::out_of_range, "isotherm air temperature " + std::to_string(air) +
                                                       " degC lies outside -100..100 degC, where the "
                                                       "dew point can be computed");
      return;
    }
    case IsothermKind::insulation:
      check_temperature(type.indoor, "indoor temperature");
      check_temperature(type.outdoor, "outdoor temperature");
      // Factors below 0 or above 100 are accepted; the insulation temperature then lies outside
      // the span between indoor and outdoor.
      if (!std::isfinite(type.factor))
        throw EngineError(ErrorCode::out_of_range, "isotherm insulation factor is not a number");
      return;
  }
}

IsothermType completed(const IsothermType& type) noexcept {
  // Starting from defaults drops leftovers in fields of other kinds, so that operator== sees only
  // the settings that count.
  IsothermType out;
  out.kind = type.kind;
  switch (type.kind) {
    case IsothermKind::above:
    case IsothermKind::below:
      out.cutoff = type.cutoff;
      break;
    case IsothermKind::interval:
      out.minimum = type.minimum;
      out.maximum = type.maximum;
      break;
    case IsothermKind::humidity:
      out.air_humidity = type.air_humidity;
      out.alarm_level = type.alarm_level;
      out.air = type.air;
      out.dew_point = dew_point(out.air, out.air_humidity);
      out.threshold = condensation_threshold(out.air, out.air_humidity, out.alarm_level);
      break;
    case IsothermKind::insulation:
      out.indoor = type.indoor;
      out.outdoor = type.outdoor;
      out.factor = type.factor;
      out.insulation_temperature = insulation_temperature(out.indoor, out.outdoor, out.factor);
      break;
  }
  return out;
}

TemperatureBand band_of(const IsothermType& type) noexcept {
  switch (type.kind) {
    case IsothermKind::above:
      return {type.cutoff, kInfinity, false, false};
    case IsothermKind::below:
      return {-kInfinity, type.cutoff, false, false};
    case IsothermKind::interval:
      // check_type() does not require the limits in order, so they are sorted here: 30 and 20 mark
      // 20 to 30 degC.
      return {std::min(type.minimum, type.maximum), std::max(type.minimum, type.maximum), false, false};
    case IsothermKind::humidity:
      return {-kInfinity, type.threshold, false, false};
    case IsothermKind::insulation: {
      // The index falls below the factor on the outdoor side of the
      // insulation temperature, whichever side is warmer; equal indoor and
      // outdoor temperatures give no index at all.
      const double at_factor = type.insulation_temperature;
      // With a factor of 70, indoor 20 and outdoor 0 mark everything below 14 degC. Indoor 20 and
      // outdoor 40 put the limit at 26 degC, and the marked side is then above it. The limit
      // itself is left out, as its index equals the factor.
      if (type.indoor > type.outdoor) return {-kInfinity, at_factor, false, true};
      if (type.indoor < type.outdoor) return {at_factor, kInfinity, true, false};
      return {1.0, 0.0, false, false};
    }
  }
  return {1.0, 0.0, false, false};
}

}  // namespace quarn::isotherm
