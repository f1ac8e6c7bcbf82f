/*
 * Picks the camera to connect to and gives it a label for messages. An IPv4 address is turned into
 * an identity directly; otherwise a search runs and the first camera that fits and has an identity
 * is taken. When none fits, the exception carries the errors the search collected.
 */
#include "live_target.h"

#include <arpa/inet.h>

#include <stdexcept>

#include "camera_search.h"
#include "flir_sdk/camera_discovery.h"
#include "flir_sdk/sdk_values.h"

namespace quarn_tool {
namespace {

using flir_sdk::CameraDiscovery;

// The address is preferred over the id, and with neither the name stands alone.
std::string label_of(const FoundCamera& camera) {
  std::string label = camera.name;
  if (!camera.address.empty())
    label += " at " + camera.address;
  else if (!camera.id.empty())
    label += " (" + camera.id + ")";
  return label;
}

// The comparison is exact, including letter case, and any one of the three is enough.
bool matches(const FoundCamera& camera, const std::string& wanted) {
  return camera.id == wanted || camera.address == wanted || camera.name == wanted;
}

}  // namespace

bool is_ipv4_address(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

LiveTarget find_live_target(const CameraChoices& choices, const std::function<bool()>& cancelled) {
  // With the emulator chosen, even text that looks like an address goes through the search.
  if (choices.camera && !choices.emulator && is_ipv4_address(*choices.camera)) {
    ACS_Identity* identity = CameraDiscovery::identity_from_ip(*choices.camera);
    if (identity == nullptr) throw std::runtime_error("'" + *choices.camera + "' is not a camera address");
    // The shared pointer takes over the raw identity and releases it through IdentityDeleter.
    return LiveTarget{std::shared_ptr<ACS_Identity>(identity, flir_sdk::IdentityDeleter()), *choices.camera};
  }
  const uint32_t interfaces =
      choices.emulator
          ? static_cast<uint32_t>(flir_sdk::COMM_INTERFACE_EMULATOR)
          : static_cast<uint32_t>(flir_sdk::COMM_INTERFACE_NETWORK | flir_sdk::COMM_INTERFACE_USB);
  SearchLimits limits;
  limits.cancelled = cancelled;
  // With no camera named, the first one found satisfies the search.
  limits.enough = [&](const FoundCamera& camera) {
    return !choices.camera || matches(camera, *choices.camera);
  };
  const CameraSearch search = search_cameras(interfaces, limits);
  for (const FoundCamera& camera : search.cameras) {
    // The same test again, so that other cameras in the search result are passed over.
    if (choices.camera && !matches(camera, *choices.camera)) continue;
    if (!camera.identity) continue;
    return LiveTarget{camera.identity, label_of(camera)};
  }
  std::string reason =
      choices.camera ? "camera '" + *choices.camera + "' not found" : std::string("no camera found");
  // The emulated cameras are searched only when asked for.
  if (!choices.emulator) reason += " on the network or USB (an emulated camera needs --emulator)";
  for (const std::string& error : search.errors) reason += "; " + error;
  throw std::runtime_error(reason);
}

}  // namespace quarn_tool
