// One camera search: a thread of its own sweeps the requested interfaces
// (USB3 Vision, GigE Vision, the emulator) again and again, compares each
// sweep with the one before, and reports on that thread:
//   found     a camera not in the previous sweep of its interface;
//   lost      a camera of the previous sweep that is gone;
//   error     an interface that cannot be searched (the thread's last error
//             holds the code and the detail message during the call); that
//             interface is not swept again;
//   finished  once per interface, after its first sweep (or its error): every
//             camera present then has been reported.
// The search goes on until stop(). No lock is held while a callback runs,
// and no callback starts once stop() has returned (unless stop() was called
// from a callback, on this very thread).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/engine_error.h"
#include "camera/camera_identity.h"

namespace quarn::camera {

struct DiscoveryCallbacks {
  std::function<void(const CameraIdentity&)> found;
  std::function<void(CameraInterface interface, ErrorCode)> error;
  std::function<void(const CameraIdentity&)> lost;
  std::function<void(CameraInterface interface)> finished;
};

// Lists the cameras on one interface; throws EngineError when the interface
// cannot be searched.
using InterfaceLister = std::function<std::vector<CameraIdentity>(CameraInterface interface)>;

// The engine's lister: Aravis for USB and network, the emulator's registry
// for the emulator (no broadcast). Each camera is listed once, on the
// interface it belongs to: a network search leaves out this process's
// emulated devices (without_emulated).
std::vector<CameraIdentity> list_interface(CameraInterface interface);

// `network` without the devices this process's emulator runs, which the
// emulator interface lists (their visual devices are no cameras of their own).
std::vector<CameraIdentity> without_emulated(std::vector<CameraIdentity> network);

class DiscoveryScan {
 public:
  static constexpr std::chrono::milliseconds kSweepPause{500};

  DiscoveryScan(std::vector<CameraInterface> interfaces, DiscoveryCallbacks callbacks,
                InterfaceLister lister = list_interface);
  ~DiscoveryScan();
  DiscoveryScan(const DiscoveryScan&) = delete;
  DiscoveryScan& operator=(const DiscoveryScan&) = delete;

  void stop();
  bool running() const noexcept;

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop_requested = false;
    std::thread::id scan_thread;  // set by the scan thread as it begins
    std::atomic<bool> running{true};
  };
  // Asked through the state, not thread_, which a joining thread changes.
  bool on_scan_thread() const;
  static void run(std::shared_ptr<State> state, std::vector<CameraInterface> interfaces,
                  DiscoveryCallbacks callbacks, InterfaceLister lister);

  std::shared_ptr<State> state_;
  std::mutex join_mutex_;  // one waiter joins, the others wait for it
  std::thread thread_;
};

}  // namespace quarn::camera
