#pragma once
// Command lines of the camera commands:
//   cameras [--interfaces network,usb,emulator] [--seconds S] [--json]
//   live [CAMERA] [--emulator [SEQ]] [--seconds S] [--record OUT.seq] [--every-ms MS] [--unit C|F|K]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarn_tool {

struct CameraChoices {
  // cameras: the interfaces searched (COMM_INTERFACE_* bits).
  uint32_t interfaces = 0;
  bool json = false;
  // How long to look (cameras) or to stream (live); none: cameras until every
  // interface has been searched once, live until interrupted.
  std::optional<double> seconds;
  // live: an id or IPv4 address; none: the first camera found.
  std::optional<std::string> camera;
  bool emulator = false;
  std::optional<std::string> emulator_sequence;
  std::optional<std::string> record;
  std::optional<int64_t> every_ms;
};

struct Options;

// True for the commands this parser handles.
bool is_camera_command(const std::string& command);
// Parses args (args[0] is the command); throws UsageError.
Options parse_camera_command_line(const std::vector<std::string>& args);

// "network", "usb" or "emulator" for one interface bit.
std::string interface_name(uint32_t comm_interface);

}  // namespace quarn_tool
