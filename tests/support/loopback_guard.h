// Tests that discover or open network cameras derive their fixture from
// LoopbackOnlyTest: it fails (never skips) when any interface other than `lo`
// is up, so a broadcast can reach nothing but this machine. ctest runs these
// suites through scripts/in_loopback_netns.sh, which gives them such a
// namespace.
#pragma once

#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace quarn::test {

// Names of the interfaces that are up, `lo` left out. An interface whose
// state cannot be read counts as up.
inline std::vector<std::string> non_loopback_interfaces_up() {
  std::vector<std::string> up;
  struct if_nameindex* names = if_nameindex();
  if (names == nullptr) return {"(interfaces cannot be listed)"};
  const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  for (auto* entry = names; entry->if_index != 0 && entry->if_name != nullptr; ++entry) {
    const std::string name = entry->if_name;
    if (name == "lo") continue;
    struct ifreq request {};
    std::strncpy(request.ifr_name, entry->if_name, IFNAMSIZ - 1);
    if (probe < 0 || ioctl(probe, SIOCGIFFLAGS, &request) != 0 || (request.ifr_flags & IFF_UP) != 0) {
      up.push_back(name);
    }
  }
  if (probe >= 0) close(probe);
  if_freenameindex(names);
  return up;
}

class LoopbackOnlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto up = non_loopback_interfaces_up();
    std::string list;
    for (const auto& name : up) list += " " + name;
    ASSERT_TRUE(up.empty()) << "refusing to open cameras: interfaces other than lo are up:" << list
                            << " (run through scripts/in_loopback_netns.sh)";
  }
};

}  // namespace quarn::test
