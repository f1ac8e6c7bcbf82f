#pragma once
// What the camera commands were asked:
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

// live's --emulator takes the next word as its recording only when it names
// one (a .seq or .csq name, or an existing file), so it is read before the
// option table: its words are taken out of `args` (args[0] is the command)
// and the choice is set in `choices`. Throws UsageError.
void take_emulator_option(std::vector<std::string>& args, CameraChoices& choices);

// "network", "usb" or "emulator" for one interface bit.
std::string interface_name(uint32_t comm_interface);

}  // namespace quarn_tool
