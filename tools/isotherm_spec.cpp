/*
 * Parses the text of an --isotherm option into a typed specification and later adds such
 * specifications to an image. The text is split at colons, the first part picks a row of kTypes,
 * and that row fixes how many values must follow and which colour applies by default. Temperatures
 * are converted to Celsius and range-checked while parsing, so the adding step does no checks of
 * its own. Whatever does not fit is thrown as a UsageError that quotes the whole option text.
 */
#include "isotherm_spec.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli_options.h"
#include "flir_sdk/sdk_values.h"

namespace quarn_tool {
namespace {

using flir_sdk::TemperatureUnit;

constexpr double kAbsoluteZeroCelsius = -273.15;

struct TypeSyntax {
  const char* name;
  int32_t type;
  // Counts the fields between the type name and the optional colour; parse_isotherm_spec derives
  // the allowed number of parts from it.
  size_t values;
  ACS_Rgb color;  // the default
  const char* form;
};

// A new row also needs a case in parse_isotherm_spec and in add_isotherms, because their default
// branches treat any other type as insulation.
constexpr TypeSyntax kTypes[] = {
    {"above", flir_sdk::ISOTHERM_ABOVE, 1, {191, 0, 0}, "above:T[:RRGGBB]"},
    {"below", flir_sdk::ISOTHERM_BELOW, 1, {0, 0, 191}, "below:T[:RRGGBB]"},
    {"interval", flir_sdk::ISOTHERM_INTERVAL, 2, {0, 191, 0}, "interval:LO:HI[:RRGGBB]"},
    {"humidity", flir_sdk::ISOTHERM_HUMIDITY, 3, {0, 191, 191}, "humidity:RH:ALARM:TAIR[:RRGGBB]"},
    {"insulation", flir_sdk::ISOTHERM_INSULATION, 3, {191, 191, 0}, "insulation:TIN:TOUT:FACTOR[:RRGGBB]"},
};

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t colon = text.find(':', start);
    // Empty parts are kept, so "above::FF0000" gives three parts and the empty one is rejected
    // later as a number. For the last part colon is npos, and substr cuts the oversized length to
    // what is left.
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

std::string lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

double number(const std::string& spec, const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12x" fails although from_chars reads 12. It also accepts
  // "inf" and "nan", which the isfinite test turns away.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw UsageError("--isotherm " + spec + ": '" + text + "' is not a number");
  return value;
}

double to_celsius(double value, TemperatureUnit unit) {
  switch (unit) {
    case TemperatureUnit::FAHRENHEIT:
      // For example, 212 °F gives (212 - 32) * 5 / 9 = 100 °C.
      return (value - 32.0) * 5.0 / 9.0;
    case TemperatureUnit::KELVIN:
      return value + kAbsoluteZeroCelsius;
    case TemperatureUnit::CELSIUS:
      break;
  }
  return value;
}

// Far above what any thermal camera measures; a bound keeps every later
// sum (unit conversions, the insulation index) finite.
constexpr double kHighestCelsius = 10000.0;

double temperature(const std::string& spec, const std::string& text, TemperatureUnit unit) {
  const double celsius = to_celsius(number(spec, text), unit);
  // The limits are tested after conversion, so they are the same in every unit; 0 K gives exactly
  // -273.15 and is accepted. The messages quote the number as the user typed it.
  if (celsius < kAbsoluteZeroCelsius)
    throw UsageError("--isotherm " + spec + ": " + text + " lies below absolute zero");
  // A huge Fahrenheit number can overflow to infinity during the conversion even though number()
  // found it finite.
  if (!std::isfinite(celsius) || celsius > kHighestCelsius)
    throw UsageError("--isotherm " + spec + ": " + text + " lies above 10000 °C");
  return celsius;
}

double factor_percent(const std::string& spec, const std::string& text) {
  const double value = number(spec, text);
  // Zero is allowed here, unlike in percent(), which demands a value above 0.
  if (!(value >= 0.0 && value <= 100.0))
    throw UsageError("--isotherm " + spec + ": insulation factor " + text + " % must be 0 to 100");
  return value;
}

double percent(const std::string& spec, const std::string& text) {
  const double value = number(spec, text);
  if (!(value > 0.0 && value <= 100.0))
    throw UsageError("--isotherm " + spec + ": " + text + " % must be above 0 and at most 100");
  return value;
}

ACS_Rgb color(const std::string& spec, std::string text) {
  if (text.starts_with("#")) text.erase(0, 1);
  // Checking length and digits first means stoi below cannot throw and each channel fits in a
  // byte: "FF8000" gives 255, 128, 0.
  if (text.size() != 6 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }))
    throw UsageError("--isotherm " + spec + ": colour '" + text + "' is not RRGGBB (six hex digits)");
  const auto channel = [&](size_t at) {
    return static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16));
  };
  return ACS_Rgb{channel(0), channel(2), channel(4)};
}

}  // namespace

IsothermSpec parse_isotherm_spec(const std::string& text, TemperatureUnit unit) {
  const std::vector<std::string> parts = split(text);
  // Only the type name is matched without regard to case; the error below quotes it as typed.
  const std::string name = lower(parts.front());
  const TypeSyntax* syntax = nullptr;
  for (const TypeSyntax& t : kTypes)
    if (name == t.name) syntax = &t;
  if (syntax == nullptr)
    throw UsageError("--isotherm " + text + ": unknown type '" + parts.front() +
                     "' (one of: above, below, interval, humidity, insulation)");
  // The name adds one part and a colour one more: interval has 2 values, so 3 or 4 parts are
  // valid. This check also guarantees that the parts[] indexes below exist.
  if (parts.size() != syntax->values + 1 && parts.size() != syntax->values + 2)
    throw UsageError("--isotherm " + text + ": expected " + syntax->form);
  IsothermSpec spec;
  spec.type = syntax->type;
  // The number of parts alone tells whether a colour was given, so the last part is never guessed
  // to be a colour from its look.
  spec.color = parts.size() == syntax->values + 2 ? color(text, parts.back()) : syntax->color;
  flir_sdk::IsothermValues& v = spec.values;
  switch (syntax->type) {
    case flir_sdk::ISOTHERM_ABOVE:
    case flir_sdk::ISOTHERM_BELOW:
      v.cutoff = temperature(text, parts[1], unit);
      break;
    case flir_sdk::ISOTHERM_INTERVAL:
      v.min_val = temperature(text, parts[1], unit);
      v.max_val = temperature(text, parts[2], unit);
      break;
    case flir_sdk::ISOTHERM_HUMIDITY:
      v.air_humidity = percent(text, parts[1]);
      v.alarm_level = percent(text, parts[2]);
      v.atm_temp = temperature(text, parts[3], unit);
      break;
    // Insulation is the only row of kTypes without its own case, so it is what arrives here.
    default:
      v.indoor_temp = temperature(text, parts[1], unit);
      v.outdoor_temp = temperature(text, parts[2], unit);
      v.insulation_factor = factor_percent(text, parts[3]);
      break;
  }
  return spec;
}

void add_isotherms(flir_sdk::ThermalImage& image, const std::vector<IsothermSpec>& specs) {
  // Isotherms are added in the order of the specifications. Each case reads just the fields that
  // parse_isotherm_spec filled for the same type, so the two switches must stay in step.
  for (const IsothermSpec& s : specs) {
    const flir_sdk::IsothermValues& v = s.values;
    switch (s.type) {
      case flir_sdk::ISOTHERM_ABOVE:
        image.add_isotherm_above(v.cutoff, s.color);
        break;
      case flir_sdk::ISOTHERM_BELOW:
        image.add_isotherm_below(v.cutoff, s.color);
        break;
      case flir_sdk::ISOTHERM_INTERVAL:
        image.add_isotherm_interval(v.min_val, v.max_val, s.color);
        break;
      case flir_sdk::ISOTHERM_HUMIDITY:
        image.add_isotherm_humidity(v.air_humidity, v.alarm_level, v.atm_temp, s.color);
        break;
      default:
        image.add_isotherm_insulation(v.indoor_temp, v.outdoor_temp, v.insulation_factor, s.color);
        break;
    }
  }
}

}  // namespace quarn_tool
