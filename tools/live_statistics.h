#pragma once
// The line live prints once a second.
#include <cstddef>
#include <optional>
#include <string>

#include "flir_sdk/enums.h"
#include "flir_sdk/records.h"

namespace quarn_tool {

struct LiveSecond {
  double elapsed_s = 0.0;
  size_t frames = 0;        // frames received since the start
  double frames_per_s = 0;  // over the last second
  std::optional<flir_sdk::ImageStatistics> statistics;
  flir_sdk::TemperatureUnit unit = flir_sdk::TemperatureUnit::CELSIUS;
  std::optional<size_t> recorded;
  std::optional<size_t> lost;
};

// "  3.0 s  frames 90 (30.0/s)  min 21.3 °C  max 35.2 °C  mean 25.1 °C  recorded 90, lost 0"
std::string live_statistics_line(const LiveSecond& second);

}  // namespace quarn_tool
