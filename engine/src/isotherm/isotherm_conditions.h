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

#include <cstdint>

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

enum class IsothermKind : int32_t { above, below, interval, humidity, insulation };

// What an isotherm marks. Temperatures in degrees Celsius; only the fields of
// its kind count. The derived ones (dew point, threshold, insulation
// temperature) are filled in by completed().
struct IsothermType {
  IsothermKind kind = IsothermKind::above;
  double cutoff = 0.0;   // above, below
  double minimum = 0.0;  // interval
  double maximum = 0.0;
  float air_humidity = 0.0f;  // humidity, percent
  float alarm_level = 0.0f;
  double air = 0.0;
  double dew_point = 0.0;
  double threshold = 0.0;
  double indoor = 0.0;  // insulation
  double outdoor = 0.0;
  float factor = 0.0f;
  double insulation_temperature = 0.0;

  bool operator==(const IsothermType&) const = default;
};

// Throws EngineError: ErrorCode::out_of_range for a value the type cannot use (a temperature that
// is not finite or below absolute zero, a humidity or alarm level outside
// (0, 100], an air temperature outside Magnus's range, a factor that is not
// finite).
void check_type(const IsothermType& type);

// The type with only its kind's fields kept and the derived ones computed.
// The type must have passed check_type.
IsothermType completed(const IsothermType& type) noexcept;

// The band a checked and completed type marks, in degrees Celsius.
TemperatureBand band_of(const IsothermType& type) noexcept;

}  // namespace quarn::isotherm
