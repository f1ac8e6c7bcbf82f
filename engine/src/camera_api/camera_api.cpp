// Camera connection and authentication.
#include <filesystem>

#include "api/api_guard.h"
#include "api/error_codes.h"
#include "atlas_c_sdk.h"
#include "camera/client_certificate.h"
#include "camera_api/camera_object.h"
#include "camera_api/identity_objects.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

extern "C" {

ACS_API ACS_Camera* ACS_Camera_alloc(void) {
  return guarded<ACS_Camera*>(nullptr, [] { return new ACS_Camera_{}; });
}

// Destroying the camera joins its connector threads, so this can block until an open under way
// succeeds or gives up. Stream pointers from ACS_Camera_getStream end with it.
ACS_API void ACS_Camera_free(ACS_Camera* camera) {
  quarn::release(camera);
}

// Returns before the camera is open, so a failed open shows up later, in ACS_Camera_isConnected.
ACS_API void ACS_Camera_connect(ACS_Camera* camera, const ACS_Identity* identity, const void*,
                                ACS_OnDisconnected onDisconnected, void* context, const void*) {
  guarded_void([&] {
    auto& target = require(camera, "camera");
    quarn::camera::DisconnectCallback disconnected;
    // Without a callback, disconnected stays empty. Otherwise context is captured as a bare
    // pointer, so the caller must keep it valid for as long as the callback can come.
    if (onDisconnected != nullptr) {
      disconnected = [onDisconnected, context](quarn::ErrorCode code) {
        onDisconnected(quarn::to_interface_error(code), context);
      };
    }
    target.connect(require(identity, "identity").identity, std::move(disconnected));
  });
}

ACS_API ACS_AuthenticationResponse ACS_Camera_authenticate(ACS_Camera* camera, const ACS_Identity* identity,
                                                           const char* certificateFolder,
                                                           const char* baseName, const char* commonName,
                                                           int32_t) {
  return guarded<ACS_AuthenticationResponse>({ACS_AUTH_STATUS_UNKNOWN}, [&] {
    require(camera, "camera");
    require(identity, "identity");
    // The null checks must come before the conversions to path and std::string. An empty folder is
    // refused here because ensure_client_certificate does not check for one; it does check for
    // empty names.
    if (certificateFolder == nullptr || *certificateFolder == '\0' || baseName == nullptr ||
        commonName == nullptr) {
      throw EngineError(quarn::ErrorCode::invalid_argument,
                        "certificate folder, base name and common name are needed");
    }
    // Called for the files it leaves on disk; the returned paths are not needed.
    quarn::camera::ensure_client_certificate(std::filesystem::path(certificateFolder), baseName, commonName);
    // GigE Vision and USB3 Vision know no client certificates: a camera
    // reached through them trusts every client.
    return ACS_AuthenticationResponse{ACS_AUTH_STATUS_APPROVED};
  });
}

ACS_API void ACS_Camera_disconnect(ACS_Camera* camera) {
  guarded_void([&] { require(camera, "camera").disconnect(); });
}

// The cast is needed because is_connected() locks the mutex and so is not const. It returns false
// only when idle; connecting, failed and lost connections are thrown as errors.
ACS_API bool ACS_Camera_isConnected(const ACS_Camera* camera) {
  return guarded<bool>(false,
                       [&] { return const_cast<ACS_Camera_&>(require(camera, "camera")).is_connected(); });
}

// Gives 0 for a camera that is not connected, where ACS_Camera_getStream raises an error instead.
ACS_API size_t ACS_Camera_getStreamCount(const ACS_Camera* camera) {
  return guarded<size_t>(0,
                         [&] { return const_cast<ACS_Camera_&>(require(camera, "camera")).stream_count(); });
}

// The pointer is borrowed: the camera keeps ownership, and the index must be below the current
// stream count.
ACS_API ACS_Stream* ACS_Camera_getStream(ACS_Camera* camera, size_t index) {
  return guarded<ACS_Stream*>(nullptr, [&] { return require(camera, "camera").stream(index); });
}

}  // extern "C"
