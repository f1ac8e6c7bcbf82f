/*
 * Turns an isotherm's Celsius limits into a band in the shown unit, against which a displayed
 * temperature can be tested.
 */
#include "isotherm_band.h"

#include <limits>

#include "flir_sdk/sdk_values.h"
#include "temperature_units.h"

namespace quarn::viewer {

std::optional<IsothermBand> isotherm_band(const flir_sdk::IsothermData& isotherm,
                                          flir_sdk::TemperatureUnit unit) {
  const auto shown = [unit](const ACS_ThermalValue& celsius) { return from_celsius(celsius.value, unit); };
  const double infinity = std::numeric_limits<double>::infinity();
  const QColor color(isotherm.color.r, isotherm.color.g, isotherm.color.b);
  const ACS_Isotherm_TypeValue& value = isotherm.type.value;
  switch (isotherm.type.type) {
    case flir_sdk::ISOTHERM_ABOVE:
      // The infinite end lets contains() use one test for all three kinds: a cutoff of 30 shown in
      // Celsius gives 30 to infinity, which holds 30 itself and 500.
      return IsothermBand{shown(value.above.cutoff), infinity, color};
    case flir_sdk::ISOTHERM_BELOW:
      return IsothermBand{-infinity, shown(value.below.cutoff), color};
    case flir_sdk::ISOTHERM_INTERVAL:
      return IsothermBand{shown(value.interval.min), shown(value.interval.max), color};
    default:
      return std::nullopt;
  }
}

}  // namespace quarn::viewer
