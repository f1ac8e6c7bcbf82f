#pragma once
// Command line of quarn-thermal: the subcommand, its files and its options.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "flir_sdk/enums.h"

namespace quarn_tool {

// A malformed command line (exit code 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thermal parameters to set before reading; temperatures in the chosen unit.
struct ParameterOverrides {
  std::optional<double> emissivity;
  std::optional<double> distance;
  std::optional<double> reflected;
  std::optional<double> atmospheric;
  std::optional<double> humidity;  // fraction 0..1
  std::optional<double> window_temp;
  std::optional<double> window_transmission;
};

struct Options {
  std::string command;  // "info", "temps", "convert", "help" or "version"
  std::vector<std::string> files;
  std::optional<std::string> output;
  std::optional<flir_sdk::FileFormat> format;
  std::optional<flir_sdk::PalettePreset> palette;
  flir_sdk::TemperatureUnit unit = flir_sdk::TemperatureUnit::CELSIUS;
  // convert: which frame of a recording (.seq/.csq) becomes the still.
  std::optional<int64_t> frame;
  ParameterOverrides overrides;
};

// Throws UsageError naming the offending argument.
Options parse_command_line(const std::vector<std::string>& args);

std::string usage_text();

// "iron", "IRON", "rain_hc", ... to the palette; nothing for an unknown name.
std::optional<flir_sdk::PalettePreset> palette_from_name(const std::string& name);

}  // namespace quarn_tool
