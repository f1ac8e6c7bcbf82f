// Shared by the camera tests: records what discovery and camera callbacks
// report (on the engine's threads) so a test can wait for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "atlas_c_sdk.h"

namespace quarn::test {

struct ReportedError {
  uint32_t interface = 0;
  int32_t code = 0;
  std::string message;
};

// Passed as the context pointer of the callbacks, so it must outlive the discovery that reports to
// it. The mutex guards all the lists; a test that reads them while callbacks may still come has to
// hold it.
struct DiscoveryLog {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> found_addresses;
  std::vector<std::string> found_names;
  std::vector<std::string> lost_addresses;
  std::vector<uint32_t> finished;
  std::vector<ReportedError> errors;
  // One entry for each callback of any kind, in the order they took the lock.
  std::vector<std::thread::id> threads;
  std::vector<ACS_Identity*> kept;  // copies taken inside the found callback

  // Frees the copies without taking the lock, so no callback may still be running by then.
  ~DiscoveryLog() {
    for (auto* identity : kept) ACS_Identity_free(identity);
  }

  static void on_found(const ACS_DiscoveredCamera* camera, void* context) {
    auto& log = *static_cast<DiscoveryLog*>(context);
    const ACS_Identity* identity = ACS_DiscoveredCamera_getIdentity(camera);
    std::lock_guard lock(log.mutex);
    log.found_addresses.push_back(ACS_Identity_getIpAddress(identity));
    log.found_names.push_back(ACS_DiscoveredCamera_getDisplayName(camera));
    // The log owns this copy, so a test can use the identity after the callback has returned.
    log.kept.push_back(ACS_Identity_copy(identity));
    log.threads.push_back(std::this_thread::get_id());
    log.changed.notify_all();
  }
  static void on_lost(const ACS_Identity* identity, void* context) {
    auto& log = *static_cast<DiscoveryLog*>(context);
    std::lock_guard lock(log.mutex);
    log.lost_addresses.push_back(ACS_Identity_getIpAddress(identity));
    log.threads.push_back(std::this_thread::get_id());
    log.changed.notify_all();
  }
  static void on_finished(uint32_t interface, void* context) {
    auto& log = *static_cast<DiscoveryLog*>(context);
    std::lock_guard lock(log.mutex);
    log.finished.push_back(interface);
    log.threads.push_back(std::this_thread::get_id());
    log.changed.notify_all();
  }
  static void on_error(uint32_t interface, ACS_Error error, void* context) {
    auto& log = *static_cast<DiscoveryLog*>(context);
    // Fetched first, on the thread that reports the error and before any other engine call. Null
    // is turned into an empty text below, since a std::string must not be built from null.
    const char* detail = ACS_getLastErrorMessage();
    std::lock_guard lock(log.mutex);
    log.errors.push_back({interface, error.code, detail != nullptr ? detail : ""});
    log.threads.push_back(std::this_thread::get_id());
    log.changed.notify_all();
  }

  // Waits until `done` holds (checked under the lock) or the time is up.
  bool wait_for(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    // `done` runs with the mutex held, so it can read the lists directly but must not lock the
    // mutex again. It is tested before the first wait, so events that came earlier count. The
    // result is false only if it still does not hold when the time is up.
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, done);
  }
};

}  // namespace quarn::test
