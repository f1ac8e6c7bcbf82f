#pragma once
// What the access layer's camera tests over the real engine share: a
// loopback-only fixture that loads the engine, a way to wait for callbacks
// from the engine's threads, and the first emulated camera.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "flir_sdk/camera_discovery.h"
#include "flir_sdk/sdk_loader.h"
#include "flir_sdk/sdk_values.h"
#include "support/loopback_guard.h"

namespace flir_sdk::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits on the engine's callbacks: a counter and the thread they came on.
struct Arrivals {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  std::thread::id thread;

  void note() {
    std::lock_guard lock(mutex);
    ++count;
    thread = std::this_thread::get_id();
    changed.notify_all();
  }
  // Read under the lock: the engine's threads may still be calling note().
  int current() {
    std::lock_guard lock(mutex);
    return count;
  }
  std::thread::id last_thread() {
    std::lock_guard lock(mutex);
    return thread;
  }
  bool wait_for_count(int wanted, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return count >= wanted; });
  }
};

class LoopbackAccessLayer : public quarn::test::LoopbackOnlyTest {
 protected:
  void SetUp() override {
    LoopbackOnlyTest::SetUp();
    if (HasFatalFailure()) return;
    try {
      initialize_sdk();
    } catch (const std::exception& e) {
      FAIL() << "engine not loadable: " << e.what();
    }
  }

  static fs::path scratch(const std::string& name) {
    const char* tmp = std::getenv("QUARN_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "loopback_cameras";
    fs::create_directories(dir);
    return dir / name;
  }

  // The first emulated camera, found on the engine's thread; its identity is
  // a copy of the caller's.
  OwnedIdentity find_emulated_camera(std::string* name = nullptr) {
    struct Found {
      Arrivals arrivals;
      OwnedIdentity identity;
      std::string name;
      std::thread::id thread;
    } found;
    CameraDiscovery discovery;
    discovery.scan(
        [](const ACS_DiscoveredCamera* camera, void* context) {
          auto* f = static_cast<Found*>(context);
          std::lock_guard lock(f->arrivals.mutex);
          if (f->identity) return;
          f->identity.reset(CameraDiscovery::copy_identity(CameraDiscovery::get_camera_identity(camera)));
          f->name = CameraDiscovery::get_camera_display_name(camera);
          f->thread = std::this_thread::get_id();
        },
        {}, {}, [](uint32_t, void* context) { static_cast<Found*>(context)->arrivals.note(); },
        COMM_INTERFACE_EMULATOR, &found);
    EXPECT_TRUE(found.arrivals.wait_for_count(1, 10s)) << "the emulator scan never finished";
    discovery.close();
    EXPECT_TRUE(found.identity) << "no emulated camera found";
    EXPECT_NE(found.thread, std::this_thread::get_id());
    if (name != nullptr) *name = found.name;
    return std::move(found.identity);
  }
};

}  // namespace flir_sdk::testing
