#pragma once
// Command line of quarn-thermal: the subcommand, its files and its options.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "camera_options.h"
#include "flir_sdk/enums.h"
#include "isotherm_spec.h"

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

// How render colours the picture; nothing set: as the file stores it.
struct RenderChoices {
  std::optional<std::pair<double, double>> span;  // low, high in the chosen unit
  bool auto_span = false;
  std::optional<flir_sdk::FusionMode> mode;
  std::optional<flir_sdk::ColorDistributionMode> distribution;
};

// What frames exports and how record writes.
enum class FramesFormat { CSV, PNG, JPEG, FFF, TIFF };
struct SequenceChoices {
  FramesFormat format = FramesFormat::CSV;
  int64_t every = 1;
  std::optional<int64_t> first;
  std::optional<int64_t> last;
  bool compress = false;
  std::optional<int64_t> interval_ms;
};

// What hotspots reports of each image.
struct HotspotChoices {
  std::optional<double> above;  // area above this temperature (chosen unit)
  size_t top = 1;               // hottest separated spots kept
};

struct Options {
  std::string command;  // "info", "temps", "convert", "render", "frames", "record", "cameras", "live",
                        // "hotspots", "help" or "version"
  std::string help;     // "help": the text to print (the program's, or a command's)
  std::vector<std::string> files;
  std::optional<std::string> output;
  std::optional<flir_sdk::FileFormat> format;
  std::optional<flir_sdk::PalettePreset> palette;
  flir_sdk::TemperatureUnit unit = flir_sdk::TemperatureUnit::CELSIUS;
  // info, temps, convert: which frame of a recording (.seq/.csq) is read.
  std::optional<int64_t> frame;
  ParameterOverrides overrides;
  RenderChoices render;
  // render and convert: isotherms to add, in order (--isotherm).
  std::vector<IsothermSpec> isotherms;
  // Many files: enter subfolders of named folders; files worked on at once
  // (default: one per core).
  bool recursive = false;
  std::optional<unsigned> jobs;
  SequenceChoices sequence;
  CameraChoices camera;
  // temps: CSV or TIFF.
  FramesFormat temps_format = FramesFormat::CSV;
  HotspotChoices hotspots;
};

// "C", "F" or "K" in any letter case; throws UsageError.
flir_sdk::TemperatureUnit parse_unit(const std::string& text);

// Reads the arguments after the program name through one option table per
// command; throws UsageError naming the offending argument.
Options parse_command_line(const std::vector<std::string>& args);

// The program's --help text: every command with its description.
std::string usage_text();

}  // namespace quarn_tool
