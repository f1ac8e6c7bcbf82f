// What an isotherm marks, as a band of temperatures in degrees Celsius, and
// the derived temperatures of the humidity and insulation types.
//
// Humidity (condensation risk): the dew point of air at temperature Ta and
// relative humidity RH follows the Magnus formula over water,
//   gamma = ln(RH / 100) + b * Ta / (c + Ta),   Td = c * gamma / (b - gamma),
// with b = 17.62 and c = 243.12 degC (WMO, valid -45..60 degC). The alarm
// threshold is the surface temperature at which the air, cooled there, reaches
// the alarm level of relative humidity: the same formula with RH replaced by
// 100 * RH / alarm level. Pixels at or below it are marked.
//
// Insulation: the thermal index of a surface is
//   (T_surface - T_outdoor) / (T_indoor - T_outdoor) * 100;
// pixels whose index is below the insulation factor are marked. The
// insulation temperature is the surface temperature at the factor.
#pragma once

#include "atlas_c_sdk.h"

namespace quarn::isotherm {

inline constexpr double kMagnusB = 17.62;
inline constexpr double kMagnusC = 243.12;  // degC

double dew_point(double air_celsius, double relative_humidity_percent) noexcept;
// The surface temperature at which the relative humidity reaches the alarm level.
double condensation_threshold(double air_celsius, double relative_humidity_percent,
                              double alarm_level_percent) noexcept;
double insulation_temperature(double indoor_celsius, double outdoor_celsius, double factor_percent) noexcept;

// Temperatures between low and high; an open end excludes its value. Empty
// when low > high.
struct TemperatureBand {
  double low = 0.0;
  double high = 0.0;
  bool low_open = false;
  bool high_open = false;

  bool contains(double t) const noexcept {
    return (low_open ? t > low : t >= low) && (high_open ? t < high : t <= high);
  }
};

// Throws EngineError: ErrorCode::invalid_argument for a type outside 1..5,
// ErrorCode::out_of_range for a value the type cannot use (a temperature that
// is not finite or below absolute zero, a humidity or alarm level outside
// (0, 100], an air temperature outside Magnus's range, a factor that is not
// finite).
void check_type(const ACS_Isotherm_Type& type);

// The record with its temperatures marked Celsius and valid, and the derived
// fields (dew point, threshold, insulation temperature) computed. The type
// must have passed check_type.
ACS_Isotherm_Type completed(const ACS_Isotherm_Type& type) noexcept;

// The band a checked and completed type marks, in degrees Celsius.
TemperatureBand band_of(const ACS_Isotherm_Type& type) noexcept;

}  // namespace quarn::isotherm
