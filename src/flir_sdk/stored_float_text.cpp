#include "flir_sdk/stored_float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rules/temperature_units.h"

namespace flir_sdk {
namespace {

// The fewest decimals (fixed notation) whose value `stored` maps to the same
// float as `value`; the float's own shortest form when none up to nine does.
template <typename Stored>
std::string shortest(double value, Stored stored) {
  if (!std::isfinite(value)) return {};
  const float wanted = static_cast<float>(stored(value));
  char text[64];
  for (int decimals = 0; decimals <= 9; ++decimals) {
    const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (n <= 0 || n >= static_cast<int>(sizeof text)) break;
    if (static_cast<float>(stored(std::strtod(text, nullptr))) == wanted) {
      // "-0" reads as 0 in every JSON reader, but looks wrong.
      return std::string(text, n) == "-0" ? "0" : std::string(text, n);
    }
  }
  const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(value)).ptr;
  return std::string(text, end);
}

}  // namespace

std::string float_text(double value) {
  return shortest(value, [](double v) { return v; });
}

std::string float_temperature_text(double value, TemperatureUnit unit) {
  return shortest(value, [unit](double v) {
    return quarn::rules::unit_to_kelvin(v, static_cast<quarn::rules::TemperatureUnit>(unit));
  });
}

}  // namespace flir_sdk
