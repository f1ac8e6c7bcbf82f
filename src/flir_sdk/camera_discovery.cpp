/*
 * Runs camera searches through the SDK's C interface and brings its events back to the caller's
 * std::function objects. A scan packs the functions and the context into one heap record and gives
 * the SDK its address; the trampolines cast that address back and make the call inside
 * run_caller_callback, so no exception reaches the SDK's threads. Records pile up over repeated
 * scans and are destroyed only in close, after the handle is freed. The static helpers need no
 * open search: they pass identities to the SDK and decode its texts.
 */
#include "flir_sdk/camera_discovery.h"

#include <stdexcept>
#include <utility>

#include "flir_sdk/caller_callback.h"
#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk {

// The caller's functions and context of one search. A C function pointer
// carries no state, so the SDK gets this record as its context pointer and
// the trampolines below hand the caller's own context on.
struct DiscoveryCallbacks {
  CameraDiscovery::OnFound found;
  CameraDiscovery::OnError error;
  CameraDiscovery::OnLost lost;
  CameraDiscovery::OnFinished finished;
  void* context = nullptr;
};

namespace {

// Calls the function without testing it, because scan refuses an empty on_found.
void found_trampoline(const ACS_DiscoveredCamera* camera, void* record) {
  auto* callbacks = static_cast<DiscoveryCallbacks*>(record);
  run_caller_callback("camera found", [&] { callbacks->found(camera, callbacks->context); });
}

// Like the two trampolines below, it is handed to the SDK only when the caller gave the matching
// function, so it needs no test for an empty one.
void error_trampoline(uint32_t comm_interface, ACS_Error error, void* record) {
  auto* callbacks = static_cast<DiscoveryCallbacks*>(record);
  run_caller_callback("discovery error",
                      [&] { callbacks->error(comm_interface, error, callbacks->context); });
}

void lost_trampoline(const ACS_Identity* identity, void* record) {
  auto* callbacks = static_cast<DiscoveryCallbacks*>(record);
  run_caller_callback("camera lost", [&] { callbacks->lost(identity, callbacks->context); });
}

void finished_trampoline(uint32_t comm_interface, void* record) {
  auto* callbacks = static_cast<DiscoveryCallbacks*>(record);
  run_caller_callback("discovery finished", [&] { callbacks->finished(comm_interface, callbacks->context); });
}

}  // namespace

CameraDiscovery::CameraDiscovery() : _ptr(sdk().ACS_Discovery_alloc()) {
  if (_ptr == nullptr) throw FLIRSDKError("Failed to allocate Discovery");
}

CameraDiscovery::~CameraDiscovery() {
  close();
}

// The SDK may hold a record's address during a move. Moving the unique_ptr and the vector passes
// on ownership without relocating the records, so that address stays good. The source is left with
// a null handle and counts as closed.
CameraDiscovery::CameraDiscovery(CameraDiscovery&& other) noexcept
    : _ptr(std::exchange(other._ptr, nullptr)),
      _callbacks(std::move(other._callbacks)),
      _earlier_callbacks(std::move(other._earlier_callbacks)) {}

CameraDiscovery& CameraDiscovery::operator=(CameraDiscovery&& other) noexcept {
  if (this != &other) {
    // The old handle has to go before its records are overwritten below; otherwise a search still
    // running on it could call into destroyed functions.
    close();
    _ptr = std::exchange(other._ptr, nullptr);
    _callbacks = std::move(other._callbacks);
    _earlier_callbacks = std::move(other._earlier_callbacks);
  }
  return *this;
}

void CameraDiscovery::scan(OnFound on_found, OnError on_error, OnLost on_lost, OnFinished on_finished,
                           uint32_t interfaces, void* context) {
  // Both checks come before any change of state, so a refused scan leaves the records of a search
  // already running as they were.
  if (!on_found) throw std::invalid_argument("Discovery scan needs a camera-found callback");
  if (_ptr == nullptr) throw FLIRSDKError("CameraDiscovery is closed");
  auto callbacks = std::make_unique<DiscoveryCallbacks>(DiscoveryCallbacks{
      std::move(on_found), std::move(on_error), std::move(on_lost), std::move(on_finished), context});
  // These tests must read the record, not the parameters, which were moved from just above. A null
  // pointer tells the SDK that nobody listens; a trampoline around an empty std::function would
  // throw and print a failure at each event.
  const ACS_OnDiscoveryError error = callbacks->error ? error_trampoline : nullptr;
  const ACS_OnCameraLost lost = callbacks->lost ? lost_trampoline : nullptr;
  const ACS_OnDiscoveryFinished finished = callbacks->finished ? finished_trampoline : nullptr;
  DiscoveryCallbacks* record = callbacks.get();
  // The previous record is parked, not destroyed, since a late callback may still carry its
  // address. After three scans two records are parked and the third is current. The new record is
  // stored before the SDK call because a callback can arrive on another thread before that call
  // returns.
  if (_callbacks) _earlier_callbacks.push_back(std::move(_callbacks));
  _callbacks = std::move(callbacks);
  sdk().ACS_Discovery_scan(_ptr, interfaces, found_trampoline, error, lost, finished, record);
  // When this throws, the new record stays stored until close, so an event that still arrives
  // finds it alive.
  _check_error("Discovery scan");
}

void CameraDiscovery::stop() {
  if (_ptr != nullptr) sdk().ACS_Discovery_stop(_ptr);
}

bool CameraDiscovery::is_scanning() const {
  return _ptr != nullptr && sdk().ACS_Discovery_isScanning(_ptr);
}

void CameraDiscovery::close() {
  if (_ptr != nullptr) {
    try {
      if (sdk().ACS_Discovery_isScanning(_ptr)) sdk().ACS_Discovery_stop(_ptr);
    } catch (...) {
      // A stand-in of a function the library lacks throws; releasing goes on.
    }
    try {
      // The member is emptied before the free function is entered, so a throw from it cannot lead
      // to a second free by a later close or the destructor.
      sdk().ACS_Discovery_free(std::exchange(_ptr, nullptr));
    } catch (...) {
    }
  }
  // Only now that the SDK can call none of them.
  _callbacks.reset();
  _earlier_callbacks.clear();
}

std::string CameraDiscovery::get_camera_display_name(const ACS_DiscoveredCamera* camera) {
  // A null text decodes to an empty string, so the one test below covers both a missing and an
  // empty name.
  const std::string name = decode_utf8_lossy(sdk().ACS_DiscoveredCamera_getDisplayName(camera));
  return name.empty() ? std::string("Unknown") : name;
}

const ACS_Identity* CameraDiscovery::get_camera_identity(const ACS_DiscoveredCamera* camera) {
  return sdk().ACS_DiscoveredCamera_getIdentity(camera);
}

std::string CameraDiscovery::get_identity_ip(const ACS_Identity* identity) {
  return decode_utf8_lossy(sdk().ACS_Identity_getIpAddress(identity));
}

std::string CameraDiscovery::get_identity_device_id(const ACS_Identity* identity) {
  return decode_utf8_lossy(sdk().ACS_Identity_getDeviceId(identity));
}

ACS_Identity* CameraDiscovery::copy_identity(const ACS_Identity* identity) {
  return sdk().ACS_Identity_copy(identity);
}

void CameraDiscovery::free_identity(ACS_Identity* identity) {
  sdk().ACS_Identity_free(identity);
}

ACS_Identity* CameraDiscovery::identity_from_ip(const std::string& ip_address) {
  return sdk().ACS_Identity_fromIpAddress(ip_address.c_str());
}

// Runs from a unique_ptr's destructor, where an escaping exception would end the program, so one
// thrown by the SDK table is swallowed. The unique_ptr does not call it for a null pointer.
void IdentityDeleter::operator()(ACS_Identity* identity) const noexcept {
  try {
    sdk().ACS_Identity_free(identity);
  } catch (...) {
  }
}

}  // namespace flir_sdk
