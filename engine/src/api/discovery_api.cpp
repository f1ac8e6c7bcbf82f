// Camera discovery: one search at a time per discovery object.
#include <memory>
#include <mutex>

#include "api/api_guard.h"
#include "atlas_c_sdk.h"
#include "camera/discovery_scan.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

// The scan is shared so that stop and free can take it out under the lock
// and wait for its thread outside it: a callback may call back into this
// object meanwhile.
struct ACS_Discovery_ {
  std::mutex mutex;
  std::shared_ptr<quarn::camera::DiscoveryScan> scan;

  std::shared_ptr<quarn::camera::DiscoveryScan> current() {
    std::lock_guard lock(mutex);
    return scan;
  }
  ~ACS_Discovery_() {
    if (auto running = current()) running->stop();
  }
};

extern "C" {

ACS_API ACS_Discovery* ACS_Discovery_alloc(void) {
  return guarded<ACS_Discovery*>(nullptr, [] { return new ACS_Discovery_{}; });
}

ACS_API void ACS_Discovery_free(ACS_Discovery* discovery) {
  quarn::release(discovery);
}

ACS_API void ACS_Discovery_scan(ACS_Discovery* discovery, uint32_t interfaces, ACS_OnCameraFound onFound,
                                ACS_OnDiscoveryError onError, ACS_OnCameraLost onLost,
                                ACS_OnDiscoveryFinished onFinished, void* context) {
  guarded_void([&] {
    auto& target = require(discovery, "discovery");
    if (onFound == nullptr) throw EngineError(ACS_ERR_INVALID_ARGUMENT, "the camera-found callback is NULL");
    if (interfaces == 0 || (interfaces & ~quarn::camera::kKnownInterfaces) != 0) {
      throw EngineError(ACS_ERR_INVALID_ARGUMENT, "unknown interface mask " + std::to_string(interfaces));
    }
    std::shared_ptr<quarn::camera::DiscoveryScan> previous;
    {
      std::lock_guard lock(target.mutex);
      previous = std::move(target.scan);
    }
    if (previous) previous->stop();
    auto started = std::make_shared<quarn::camera::DiscoveryScan>(
        interfaces, quarn::camera::DiscoveryCallbacks{onFound, onError, onLost, onFinished, context});
    {
      std::lock_guard lock(target.mutex);
      std::swap(target.scan, started);
    }
    if (started) started->stop();  // a scan started meanwhile by another thread
  });
}

ACS_API void ACS_Discovery_stop(ACS_Discovery* discovery) {
  guarded_void([&] {
    if (auto running = require(discovery, "discovery").current()) running->stop();
  });
}

ACS_API bool ACS_Discovery_isScanning(const ACS_Discovery* discovery) {
  return guarded<bool>(false, [&] {
    auto running = const_cast<ACS_Discovery_&>(require(discovery, "discovery")).current();
    return running != nullptr && running->running();
  });
}

}  // extern "C"
