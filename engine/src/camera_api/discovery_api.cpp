// Camera discovery: one search at a time per discovery object.
#include <memory>
#include <mutex>

#include "api/api_guard.h"
#include "api/error_codes.h"
#include "atlas_c_sdk.h"
#include "camera_api/camera_codes.h"
#include "camera_api/identity_objects.h"
#include "discovery/discovery_scan.h"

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

namespace {

// The caller's C callbacks as the scan's; found and lost cameras are handed
// out as objects that live for the call.
quarn::camera::DiscoveryCallbacks callbacks_of(ACS_OnCameraFound on_found, ACS_OnDiscoveryError on_error,
                                               ACS_OnCameraLost on_lost, ACS_OnDiscoveryFinished on_finished,
                                               void* context) {
  quarn::camera::DiscoveryCallbacks callbacks;
  callbacks.found = [on_found, context](const quarn::camera::CameraIdentity& camera) {
    const ACS_DiscoveredCamera_ found{ACS_Identity_{camera}, camera.display_name};
    on_found(&found, context);
  };
  if (on_error != nullptr) {
    callbacks.error = [on_error, context](quarn::camera::CameraInterface interface, quarn::ErrorCode code) {
      on_error(quarn::to_interface_code(interface), quarn::to_interface_error(code), context);
    };
  }
  if (on_lost != nullptr) {
    callbacks.lost = [on_lost, context](const quarn::camera::CameraIdentity& camera) {
      const ACS_Identity_ gone{camera};
      on_lost(&gone, context);
    };
  }
  if (on_finished != nullptr) {
    callbacks.finished = [on_finished, context](quarn::camera::CameraInterface interface) {
      on_finished(quarn::to_interface_code(interface), context);
    };
  }
  return callbacks;
}

}  // namespace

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
    if (onFound == nullptr)
      throw EngineError(quarn::ErrorCode::invalid_argument, "the camera-found callback is NULL");
    auto requested = quarn::camera_interfaces_from_mask(interfaces);
    std::shared_ptr<quarn::camera::DiscoveryScan> previous;
    {
      std::lock_guard lock(target.mutex);
      previous = std::move(target.scan);
    }
    if (previous) previous->stop();
    auto started = std::make_shared<quarn::camera::DiscoveryScan>(
        std::move(requested), callbacks_of(onFound, onError, onLost, onFinished, context));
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
