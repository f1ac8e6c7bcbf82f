#include "camera_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "cli_options.h"
#include "flir_sdk/sdk_values.h"

namespace quarn_tool {
namespace {

using flir_sdk::COMM_INTERFACE_EMULATOR;
using flir_sdk::COMM_INTERFACE_NETWORK;
using flir_sdk::COMM_INTERFACE_USB;

uint32_t parse_interfaces(const std::string& text) {
  uint32_t mask = 0;
  size_t begin = 0;
  while (begin <= text.size()) {
    const size_t end = std::min(text.find(',', begin), text.size());
    const std::string name = text.substr(begin, end - begin);
    if (name == "network")
      mask |= COMM_INTERFACE_NETWORK;
    else if (name == "usb")
      mask |= COMM_INTERFACE_USB;
    else if (name == "emulator")
      mask |= COMM_INTERFACE_EMULATOR;
    else
      throw UsageError("--interfaces expects network, usb or emulator separated by commas, got '" + text +
                       "'");
    begin = end + 1;
  }
  return mask;
}

double parse_seconds(const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0)
    throw UsageError("--seconds expects a number of seconds above 0, got '" + text + "'");
  return value;
}

int64_t parse_milliseconds(const std::string& text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1)
    throw UsageError("--every-ms expects milliseconds (1 or more), got '" + text + "'");
  return value;
}

// The word after --emulator is its recording when it names one: a .seq or
// .csq name, or an existing file. Anything else is the CAMERA argument.
bool names_recording(const std::string& word) {
  if (word.empty() || word.starts_with("-")) return false;
  std::string lower = word;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.ends_with(".seq") || lower.ends_with(".csq")) return true;
  std::error_code ec;
  return std::filesystem::is_regular_file(word, ec);
}

bool accepts(const std::string& command, const std::string& option) {
  if (option == "--seconds") return true;
  if (option == "--interfaces" || option == "--json") return command == "cameras";
  return command == "live" &&
         (option == "--emulator" || option == "--record" || option == "--every-ms" || option == "--unit");
}

}  // namespace

bool is_camera_command(const std::string& command) {
  return command == "cameras" || command == "live";
}

std::string interface_name(uint32_t comm_interface) {
  switch (comm_interface) {
    case COMM_INTERFACE_USB:
      return "usb";
    case COMM_INTERFACE_NETWORK:
      return "network";
    case COMM_INTERFACE_EMULATOR:
      return "emulator";
    default:
      return "interface " + std::to_string(comm_interface);
  }
}

Options parse_camera_command_line(const std::vector<std::string>& args) {
  Options o;
  o.command = args.at(0);
  CameraChoices& c = o.camera;
  c.interfaces = COMM_INTERFACE_NETWORK | COMM_INTERFACE_USB;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      o.command = "help";
      return o;
    }
    if (!arg.starts_with("-")) {
      if (o.command != "live") throw UsageError("cameras takes no arguments, got '" + arg + "'");
      if (c.camera) throw UsageError("live takes one camera, got '" + *c.camera + "' and '" + arg + "'");
      c.camera = arg;
      continue;
    }
    std::string option = arg;
    std::optional<std::string> value;
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      option = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (!accepts(o.command, option)) throw UsageError("'" + option + "' is not an option of " + o.command);
    if (option == "--json") {
      if (value) throw UsageError("--json takes no value");
      c.json = true;
      continue;
    }
    if (option == "--emulator") {
      c.emulator = true;
      if (!value && i + 1 < args.size() && names_recording(args[i + 1])) value = args[++i];
      if (value && value->empty()) throw UsageError("--emulator= needs a recording");
      c.emulator_sequence = value;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
      value = args[++i];
    }
    if (option == "--interfaces")
      c.interfaces = parse_interfaces(*value);
    else if (option == "--seconds")
      c.seconds = parse_seconds(*value);
    else if (option == "--record")
      c.record = *value;
    else if (option == "--every-ms")
      c.every_ms = parse_milliseconds(*value);
    else if (option == "--unit")
      o.unit = parse_unit(*value);
  }
  if (c.every_ms && !c.record) throw UsageError("--every-ms needs --record OUT.seq");
  return o;
}

}  // namespace quarn_tool
