/*
 * Checks the loopback addresses a camera needs against those configured on this machine's
 * interfaces, and words what is missing as a message with the commands that add it.
 */
#include "emulator/emulator_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <string>
#include <vector>

namespace quarn::emulator {

bool is_local_address(const std::string& address) {
  in_addr wanted{};
  // inet_pton takes only dotted IPv4 text; other text counts as not local.
  if (inet_pton(AF_INET, address.c_str(), &wanted) != 1) return false;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (auto* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    // getifaddrs lists interfaces without an address too, with a null ifa_addr.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    found = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr == wanted.s_addr;
  }
  freeifaddrs(list);
  return found;
}

std::string missing_addresses(int index) {
  const std::string thermal = thermal_address(index);
  const std::string visual = visual_address(index);
  std::vector<std::string> missing;
  for (const std::string& address : {thermal, visual})
    if (!is_local_address(address)) missing.push_back(address);
  if (missing.empty()) return {};
  std::string text = "emulated camera " + std::to_string(index + 1) + " needs two loopback addresses, " +
                     thermal + " (thermal) and " + visual + " (visual), and " + missing.front();
  if (missing.size() == 2) text += " and " + missing.back();
  text += missing.size() == 2 ? " are" : " is";
  text += " not on any interface (run inside scripts/in_loopback_netns.sh, or add ";
  text += missing.size() == 2 ? "them" : "it";
  for (size_t i = 0; i < missing.size(); ++i)
    text += (i == 0 ? ": " : "; ") + std::string("ip addr add ") + missing[i] + "/8 dev lo";
  return text + ")";
}

}  // namespace quarn::emulator
