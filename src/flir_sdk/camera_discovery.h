#pragma once
// CameraDiscovery: the owner of one SDK discovery handle, which looks for
// cameras on the chosen interfaces (a mask of COMM_INTERFACE_* bits) and
// reports each camera found or lost, each error and the end of the search on
// each interface to the caller's callbacks.
//
// Threads: the SDK calls the callbacks on its own threads. They go straight to
// the caller's functions with no lock and no queue; each gets the caller's
// context pointer unchanged as its last argument. Identities and discovered
// cameras handed to a callback belong to the SDK and are valid only during
// the call: keep one with copy_identity. The callbacks of every search stay
// alive in the object until close, after the SDK handle is released, so no
// callback can reach a function that is gone.
//
// Closing stops a running search, then releases the handle; it is idempotent
// and the destructor closes. Movable, not copyable.
#include <atlas_c_sdk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flir_sdk/sdk_values.h"

namespace flir_sdk {

struct DiscoveryCallbacks;

class CameraDiscovery {
 public:
  using OnFound = std::function<void(const ACS_DiscoveredCamera* camera, void* context)>;
  using OnError = std::function<void(uint32_t comm_interface, ACS_Error error, void* context)>;
  using OnLost = std::function<void(const ACS_Identity* identity, void* context)>;
  using OnFinished = std::function<void(uint32_t comm_interface, void* context)>;

  // Raises FLIRSDKError "Failed to allocate Discovery".
  CameraDiscovery();
  ~CameraDiscovery();
  CameraDiscovery(CameraDiscovery&& other) noexcept;
  CameraDiscovery& operator=(CameraDiscovery&& other) noexcept;
  CameraDiscovery(const CameraDiscovery&) = delete;
  CameraDiscovery& operator=(const CameraDiscovery&) = delete;

  // Starts a search that runs until stop or until the SDK reports every
  // interface finished; the wrapper sets no time limit. on_found is required
  // (std::invalid_argument without it); a callback not given reaches the SDK
  // as a null function. The context is the caller's: kept alive by the caller
  // while the search runs. Raises FLIRSDKError "Discovery scan: ..." when the
  // SDK reports an error, "CameraDiscovery is closed" after close.
  void scan(OnFound on_found, OnError on_error = {}, OnLost on_lost = {}, OnFinished on_finished = {},
            uint32_t interfaces = COMM_INTERFACE_NETWORK, void* context = nullptr);
  // Does nothing after close.
  void stop();
  // False after close.
  bool is_scanning() const;

  void close();
  bool is_open() const { return _ptr != nullptr; }

  // The camera's name (invalid UTF-8 replaced); "Unknown" when the SDK gives
  // none or an empty one.
  static std::string get_camera_display_name(const ACS_DiscoveredCamera* camera);
  // The camera's identity, belonging to the SDK.
  static const ACS_Identity* get_camera_identity(const ACS_DiscoveredCamera* camera);
  // The identity's IP address as text; empty when the SDK gives none.
  static std::string get_identity_ip(const ACS_Identity* identity);
  // The identity's device id (a USB camera's only name); empty for one made
  // from an address.
  static std::string get_identity_device_id(const ACS_Identity* identity);
  // A copy belonging to the caller, released with free_identity.
  static ACS_Identity* copy_identity(const ACS_Identity* identity);
  static void free_identity(ACS_Identity* identity);
  // A new identity belonging to the caller, as the SDK returns it (null when
  // it does not take the text for an address).
  static ACS_Identity* identity_from_ip(const std::string& ip_address);

 private:
  ACS_Discovery* _ptr = nullptr;
  std::unique_ptr<DiscoveryCallbacks> _callbacks;
  // Callbacks of earlier searches, which the SDK may still be calling.
  std::vector<std::unique_ptr<DiscoveryCallbacks>> _earlier_callbacks;
};

// Frees an identity that belongs to the caller when it goes out of scope.
struct IdentityDeleter {
  void operator()(ACS_Identity* identity) const noexcept;
};
using OwnedIdentity = std::unique_ptr<ACS_Identity, IdentityDeleter>;

}  // namespace flir_sdk
