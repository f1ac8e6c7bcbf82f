/*
 * Formats one second of live figures as a single text line, leaving out the recording part when
 * nothing is recorded and replacing the temperatures by a notice when there are no statistics.
 */
#include "live_statistics.h"

#include <cstdio>

namespace quarn_tool {
namespace {

const char* suffix(flir_sdk::TemperatureUnit unit) {
  switch (unit) {
    case flir_sdk::TemperatureUnit::FAHRENHEIT:
      return "\u00b0F";
    case flir_sdk::TemperatureUnit::KELVIN:
      return " K";
    default:
      return "\u00b0C";
  }
}

// The format may hold at most two conversions, both for doubles, which is why counts are cast and
// printed with %.0f. A format with one conversion ignores b. Text beyond 95 characters is cut off.
std::string formatted(const char* format, double a, double b = 0.0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

std::string live_statistics_line(const LiveSecond& second) {
  std::string line = formatted("%5.1f s  frames %.0f", second.elapsed_s, static_cast<double>(second.frames));
  line += formatted(" (%.1f/s)", second.frames_per_s);
  if (second.statistics) {
    const char* unit = suffix(second.unit);
    line += formatted("  min %.1f", second.statistics->min_temp) + unit;
    line += formatted("  max %.1f", second.statistics->max_temp) + unit;
    line += formatted("  mean %.1f", second.statistics->avg_temp) + unit;
  } else {
    line += "  no picture yet";
  }
  if (second.recorded)
    line += formatted("  recorded %.0f, lost %.0f", static_cast<double>(*second.recorded),
                      static_cast<double>(second.lost.value_or(0)));
  return line + "\n";
}

}  // namespace quarn_tool
