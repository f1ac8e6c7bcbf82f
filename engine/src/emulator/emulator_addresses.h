// Where emulated cameras listen: camera i's thermal device on 127.0.0.(2 + 2i)
// and its paired visual device on the next address. Every address must be
// on a loopback interface (scripts/in_loopback_netns.sh puts 127.0.0.2 to
// 127.0.0.33 on `lo`; keep the two in step).
#pragma once

#include <string>

namespace quarn::emulator {

inline constexpr int kMaxCameras = 16;

inline std::string thermal_address(int index) {
  return "127.0.0." + std::to_string(2 + 2 * index);
}

inline std::string visual_address(int index) {
  return "127.0.0." + std::to_string(3 + 2 * index);
}

// True when `address` is configured on an interface of this machine (the
// emulated device can listen on it).
bool is_local_address(const std::string& address);

// Which of camera `index`'s two addresses are not on an interface of this
// machine, said as a sentence with the way to add them; empty when both are.
std::string missing_addresses(int index);

}  // namespace quarn::emulator
