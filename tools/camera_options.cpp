/*
 * Defines the options of the two camera commands and reads the one option whose value may be left
 * out. take_emulator_option edits the word list before the table is parsed; add_camera_commands
 * registers callbacks that store each value in the caller's Options during the parse. The Options
 * must therefore outlive the CLI::App.
 */
#include "camera_options.h"

#include <filesystem>
#include <system_error>

#include "cli_options.h"
#include "flir_sdk/sdk_values.h"
#include "option_table.h"
#include "option_values.h"

namespace quarn_tool {
namespace {

using flir_sdk::COMM_INTERFACE_EMULATOR;
using flir_sdk::COMM_INTERFACE_NETWORK;
using flir_sdk::COMM_INTERFACE_USB;

// Decides whether the word after --emulator belongs to it. A sequence extension is enough even
// when no such file exists; any other word must be an existing file. So in `live --emulator cam1`,
// with no file cam1, the word stays the camera.
bool names_recording(const std::string& word) {
  if (word.empty() || word.starts_with("-")) return false;
  if (has_sequence_extension(word)) return true;
  // With the error code a failed lookup counts as "not a file" instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(word, ec);
}

}  // namespace

void take_emulator_option(std::vector<std::string>& args, CameraChoices& choices) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The mark and everything after it are passed on untouched.
    if (arg == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (arg == "--emulator") {
      choices.emulator = true;
      // Stepping `i` consumes the recording too: `live --emulator run.seq --seconds 5` leaves
      // `live --seconds 5` for the table.
      if (i + 1 < args.size() && names_recording(args[i + 1])) choices.emulator_sequence = args[++i];
    } else if (arg.starts_with("--emulator=")) {
      choices.emulator = true;
      // 11 is the length of "--emulator=". The joined form is unambiguous, so any text that is not
      // empty is taken as the recording, without names_recording.
      choices.emulator_sequence = arg.substr(11);
      if (choices.emulator_sequence->empty()) throw UsageError("--emulator= needs a recording");
    } else {
      rest.push_back(arg);
    }
  }
  args = std::move(rest);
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
      // A value with several interface bits set also ends here, as a number.
      return "interface " + std::to_string(comm_interface);
  }
}

void add_camera_commands(CLI::App& app, Options& o) {
  // The callbacks capture this reference, which binds them to the object inside `o`, so they stay
  // valid after this function returns.
  CameraChoices& c = o.camera;
  CLI::App* cameras =
      app.add_subcommand("cameras", "list the cameras discovery finds: name, id, address, interface");
  value_option(*cameras, "--interfaces", "LIST",
               "where to look, any of network, usb, emulator separated by commas (default network,usb)",
               [&c](const std::string& v) { c.interfaces = parse_interfaces(v); });
  value_option(*cameras, "--seconds", "S",
               "look for S seconds (default: until every interface was searched once)",
               [&c](const std::string& v) { c.seconds = parse_seconds(v); });
  flag_option(*cameras, "--json", "the list as JSON", [&c] { c.json = true; });

  CLI::App* live = app.add_subcommand("live",
                                      "connect to a camera (an id or IPv4 address; default the first one "
                                      "found), print live statistics once a "
                                      "second and, with --record OUT.seq, record its frames");
  value_option(*live, "camera", "CAMERA", "an id or IPv4 address",
               [&c](const std::string& v) { c.camera = v; });
  // Read before the table (take_emulator_option); listed here for --help.
  flag_option(*live, "--emulator",
              "[SEQ] use the built-in emulated camera, replaying the recording SEQ (else "
              "QUARN_EMULATOR_SEQUENCE, else a moving synthetic scene)",
              [&c] { c.emulator = true; });
  value_option(*live, "--seconds", "S", "stream for S seconds (default: until interrupted)",
               [&c](const std::string& v) { c.seconds = parse_seconds(v); });
  value_option(*live, "--record", "OUT.seq", "record the incoming frames into OUT.seq",
               [&c](const std::string& v) { c.record = v; });
  value_option(*live, "--every-ms", "MS", "record at most one frame every MS milliseconds",
               [&c](const std::string& v) { c.every_ms = parse_milliseconds(v); });
  // The unit is stored in Options itself, not in the camera choices, because the isotherm texts
  // are read with the same field.
  value_option(*live, "--unit", "C|F|K", "temperature unit of the statistics (default C)",
               [&o](const std::string& v) { o.unit = parse_unit(v); });
}

}  // namespace quarn_tool
