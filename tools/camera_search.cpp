/*
 * Runs one discovery per requested interface and gathers their reports until a limit ends the
 * wait. The callbacks run on the engine's threads; each gets an InterfaceSearch as context, which
 * leads to the shared SearchState, and changes that state under its mutex. search_cameras starts
 * the scans, waits on the condition variable, closes the discoveries and only then moves the
 * results out.
 */
#include "camera_search.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "camera_options.h"
#include "flir_sdk/camera_discovery.h"
#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/sdk_values.h"

namespace quarn_tool {
namespace {

using flir_sdk::CameraDiscovery;

// What the engine threads report, guarded by one lock; the command's thread
// waits on `changed`.
struct SearchState {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<FoundCamera> cameras;
  std::vector<std::string> errors;
  uint32_t searched = 0;  // interfaces finished or failed
  // A subset of `searched`, since on_error sets the bit in both.
  uint32_t failed = 0;
  // Stays true once set, even if the camera that satisfied the caller is lost again.
  bool enough = false;
};

// The context of one interface's discovery.
struct InterfaceSearch {
  uint32_t comm_interface;
  // Both pointers are borrowed from search_cameras, which closes the discoveries before they end.
  SearchState* state;
  const SearchLimits* limits;
};

std::string device_id(const ACS_Identity* identity) {
  try {
    return CameraDiscovery::get_identity_device_id(identity);
  } catch (const flir_sdk::FLIRSDKError&) {
    return {};  // an engine without device ids
  }
}

// Both are compared because either can be empty: the id with an engine that gives none, the
// address for a USB camera.
bool same_camera(const FoundCamera& camera, const std::string& id, const std::string& address) {
  return camera.id == id && camera.address == address;
}

// On the engine's thread, while the identity is valid: copy what is kept.
void on_found(const ACS_DiscoveredCamera* discovered, void* context) {
  auto* search = static_cast<InterfaceSearch*>(context);
  const ACS_Identity* identity = CameraDiscovery::get_camera_identity(discovered);
  FoundCamera camera;
  camera.name = CameraDiscovery::get_camera_display_name(discovered);
  camera.id = device_id(identity);
  camera.address = CameraDiscovery::get_identity_ip(identity);
  camera.comm_interface = search->comm_interface;
  // When no copy is made, the camera is still listed, with an empty identity.
  if (ACS_Identity* copy = CameraDiscovery::copy_identity(identity); copy != nullptr)
    camera.identity.reset(copy, flir_sdk::IdentityDeleter());
  // The caller's test runs on the engine's thread and outside the lock, so a slow test does not
  // block other reports. It has to come before `camera` is moved from.
  const bool enough = search->limits->enough && search->limits->enough(camera);
  std::lock_guard lock(search->state->mutex);
  search->state->cameras.push_back(std::move(camera));
  search->state->enough = search->state->enough || enough;
  search->state->changed.notify_all();
}

void on_lost(const ACS_Identity* identity, void* context) {
  auto* search = static_cast<InterfaceSearch*>(context);
  const std::string id = device_id(identity);
  const std::string address = CameraDiscovery::get_identity_ip(identity);
  // No wake-up is needed: losing a camera cannot end the search.
  std::lock_guard lock(search->state->mutex);
  std::erase_if(search->state->cameras, [&](const FoundCamera& c) { return same_camera(c, id, address); });
}

// The engine holds the reason in the thread's last error during this call.
void on_error(uint32_t comm_interface, ACS_Error error, void* context) {
  auto* search = static_cast<InterfaceSearch*>(context);
  // Copied at once: the next call into the engine clears the last error.
  const std::string detail = flir_sdk::decode_utf8_lossy(flir_sdk::sdk().ACS_getLastErrorMessage());
  std::string text;
  if (ACS_String* message = flir_sdk::sdk().ACS_getErrorMessage(error); message != nullptr) {
    text = flir_sdk::decode_utf8_lossy(flir_sdk::sdk().ACS_String_get(message));
    // The message is ours to free, which is done once its text has been copied.
    flir_sdk::sdk().ACS_String_free(message);
  }
  // Without a message or detail the line reads "usb: search failed"; a detail follows in brackets.
  std::string line = interface_name(comm_interface) + ": " + (text.empty() ? "search failed" : text);
  if (!detail.empty()) line += " (" + detail + ")";
  std::lock_guard lock(search->state->mutex);
  search->state->errors.push_back(std::move(line));
  search->state->failed |= comm_interface;
  // A failed interface counts as searched too, or the wait would go on to the deadline for it.
  search->state->searched |= comm_interface;
  search->state->changed.notify_all();
}

void on_finished(uint32_t comm_interface, void* context) {
  auto* search = static_cast<InterfaceSearch*>(context);
  std::lock_guard lock(search->state->mutex);
  search->state->searched |= comm_interface;
  search->state->changed.notify_all();
}

}  // namespace

CameraSearch search_cameras(uint32_t interfaces, const SearchLimits& limits) {
  SearchState state;
  // Filled completely before the first scan starts: the scans hold pointers to the elements, which
  // a later push_back could move.
  std::vector<InterfaceSearch> contexts;
  for (const uint32_t bit :
       {flir_sdk::COMM_INTERFACE_USB, flir_sdk::COMM_INTERFACE_NETWORK, flir_sdk::COMM_INTERFACE_EMULATOR}) {
    if ((interfaces & static_cast<uint32_t>(bit)) != 0)
      contexts.push_back({static_cast<uint32_t>(bit), &state, &limits});
  }
  // Built from the contexts, not from `interfaces`: a bit with no discovery behind it would never
  // be reported, and the wait would last until the deadline. With no known bit this is 0 and,
  // without full_time, the loop ends at once.
  uint32_t wanted = 0;
  for (const InterfaceSearch& c : contexts) wanted |= c.comm_interface;
  {
    // Declared after the state they report into, so they are closed (their
    // threads joined) before it goes.
    std::vector<CameraDiscovery> discoveries;
    for (InterfaceSearch& context : contexts) {
      discoveries.emplace_back();
      discoveries.back().scan(on_found, on_error, on_lost, on_finished, context.comm_interface, &context);
    }
    const auto deadline = std::chrono::steady_clock::now() + limits.longest;
    std::unique_lock lock(state.mutex);
    // `cancelled` is called with the mutex held, so it must not wait for a callback.
    while (!state.enough && (limits.full_time || state.searched != wanted) &&
           std::chrono::steady_clock::now() < deadline && !(limits.cancelled && limits.cancelled())) {
      // Nothing notifies `changed` when `cancelled` turns true, so the wait is cut into slices of
      // at most 100 ms to ask it again.
      state.changed.wait_until(
          lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(100)));
    }
    // close() waits for threads that may need this mutex to finish a callback; holding it here
    // would deadlock.
    lock.unlock();
    for (CameraDiscovery& discovery : discoveries) discovery.close();
  }
  // The threads are joined by now, so the state is read without the lock.
  return CameraSearch{std::move(state.cameras), std::move(state.errors), state.failed};
}

}  // namespace quarn_tool
