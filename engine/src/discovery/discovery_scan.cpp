/*
 * Runs a camera search on its own thread, which lists each requested interface in turn and reports
 * the differences from that interface's previous list through callbacks. The owner and the thread
 * share a State through a shared_ptr, so the thread can outlive the DiscoveryScan object when that
 * is destroyed from a callback. Stopping sets a flag under the state's mutex and wakes the pause
 * between sweeps; the thread checks the flag after each listing and after the callbacks, then
 * returns.
 */
#include "discovery/discovery_scan.h"

#include <algorithm>
#include <map>

#include "base/engine_error.h"
#include "base/last_error.h"
#include "camera/device_list.h"
#include "emulator/emulator.h"

namespace quarn::camera {

namespace {

// Both parts must match, so a device that comes back under another address is reported as one
// camera lost and another found.
bool same_camera(const CameraIdentity& a, const CameraIdentity& b) {
  return a.device_id == b.device_id && a.address == b.address;
}

bool contains(const std::vector<CameraIdentity>& list, const CameraIdentity& camera) {
  return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return same_camera(entry, camera); });
}

}  // namespace

std::vector<CameraIdentity> without_emulated(std::vector<CameraIdentity> network) {
  std::erase_if(network, [](const CameraIdentity& camera) {
    return emulator::Emulator::instance().serves(camera.address);
  });
  return network;
}

std::vector<CameraIdentity> list_interface(CameraInterface interface) {
  switch (interface) {
    case CameraInterface::usb:
      return list_usb_cameras();
    case CameraInterface::network:
      return without_emulated(list_network_cameras());
    case CameraInterface::emulator:
      break;
  }
  return emulator::Emulator::instance().cameras();
}

DiscoveryScan::DiscoveryScan(std::vector<CameraInterface> interfaces, DiscoveryCallbacks callbacks,
                             InterfaceLister lister)
    : state_(std::make_shared<State>()) {
  // run is static and gets its own share of the state, so the thread never touches the
  // DiscoveryScan object.
  thread_ = std::thread(&DiscoveryScan::run, state_, std::move(interfaces), callbacks, std::move(lister));
}

DiscoveryScan::~DiscoveryScan() {
  stop();
  std::lock_guard lock(join_mutex_);
  // stop() has normally joined the thread already; it is still joinable here when stop() returned
  // early on the scan thread, which cannot join itself.
  if (!thread_.joinable()) return;
  // Freed from one of its own callbacks: the thread ends by itself, holding
  // its own share of the state.
  if (on_scan_thread()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void DiscoveryScan::stop() {
  {
    std::lock_guard lock(state_->mutex);
    // Set under the mutex so that the wait in run cannot miss it between testing the flag and
    // falling asleep.
    state_->stop_requested = true;
  }
  state_->wake.notify_all();
  state_->running = false;
  // Waiting for the thread here makes the promise of no callbacks after
  // stop() hold; from inside a callback the thread notices on its own.
  if (on_scan_thread()) return;
  std::lock_guard lock(join_mutex_);
  if (thread_.joinable()) thread_.join();
}

bool DiscoveryScan::on_scan_thread() const {
  std::lock_guard lock(state_->mutex);
  return state_->scan_thread == std::this_thread::get_id();
}

bool DiscoveryScan::running() const noexcept {
  return state_->running;
}

void DiscoveryScan::run(std::shared_ptr<State> state, std::vector<CameraInterface> interfaces,
                        DiscoveryCallbacks callbacks, InterfaceLister lister) {
  {
    std::lock_guard lock(state->mutex);
    state->scan_thread = std::this_thread::get_id();
  }
  const auto stopping = [&] {
    std::lock_guard lock(state->mutex);
    return state->stop_requested;
  };
  std::map<CameraInterface, std::vector<CameraIdentity>> known;
  std::map<CameraInterface, bool> reported_finished;
  std::map<CameraInterface, bool> failed;
  const CameraInterface order[] = {CameraInterface::usb, CameraInterface::network, CameraInterface::emulator};
  const auto requested = [&](CameraInterface interface) {
    return std::find(interfaces.begin(), interfaces.end(), interface) != interfaces.end();
  };

  while (!stopping()) {
    for (const CameraInterface interface : order) {
      // A failed interface is skipped in later sweeps, while the others go on being searched.
      if (!requested(interface) || failed[interface]) continue;
      std::vector<CameraIdentity> now;
      try {
        now = lister(interface);
      } catch (const EngineError& e) {
        // A stop that arrived during the listing wins over the error, which is then not reported.
        if (stopping()) return;
        failed[interface] = true;
        set_last_error(e.code(), e.what());
        if (callbacks.error) callbacks.error(interface, e.code());
        // The last error is there for the callback to read and is cleared once it returns.
        clear_last_error();
      } catch (const std::exception& e) {
        if (stopping()) return;
        failed[interface] = true;
        set_last_error(ErrorCode::internal, e.what());
        if (callbacks.error) callbacks.error(interface, ErrorCode::internal);
        clear_last_error();
      }
      if (stopping()) return;
      if (!failed[interface]) {
        auto& before = known[interface];
        // Losses are reported before finds, so a camera whose address changed is first lost under
        // the old one.
        for (const auto& camera : before) {
          if (contains(now, camera) || !callbacks.lost) continue;
          callbacks.lost(camera);
          if (stopping()) return;
        }
        for (const auto& camera : now) {
          if (contains(before, camera)) continue;
          if (callbacks.found) callbacks.found(camera);
          if (stopping()) return;
        }
        // Replaced only after a successful listing, and only once both loops have read the old
        // list.
        before = std::move(now);
      }
      // Runs after a failure too, so an interface that cannot be searched still reports that it
      // has finished.
      if (!reported_finished[interface]) {
        reported_finished[interface] = true;
        if (callbacks.finished) callbacks.finished(interface);
        if (stopping()) return;
      }
    }
    std::unique_lock lock(state->mutex);
    // The wait releases the mutex while it sleeps, and stop() ends it early.
    state->wake.wait_for(lock, kSweepPause, [&] { return state->stop_requested; });
  }
}

}  // namespace quarn::camera
