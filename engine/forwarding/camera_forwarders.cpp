// The camera functions of the C interface as the engine exports them: each
// passes its call on to the camera module, which is loaded by the first. When
// the module cannot be loaded, a call fails like any other: the last error
// says why and the function returns its failure value.
#include <type_traits>
#include <utility>

#include "api/camera_module.h"
#include "atlas_c_sdk.h"
#include "forwarding/camera_module_loader.h"

namespace {

using quarn::camera_module::CameraFunctions;

// Member picks one entry of the function table at compile time, so each exported function below
// names its own entry and a mismatch in arguments fails to build. Arguments travel by value, which
// suits the pointers, numbers and callbacks of a C interface. Being noexcept, it ends the process
// if an exception ever reaches it, rather than letting one cross into C callers.
template <auto Member, typename... Args>
auto forward(Args... args) noexcept {
  using Function = std::remove_cvref_t<decltype(std::declval<const CameraFunctions&>().*Member)>;
  using Result = std::invoke_result_t<Function, Args...>;
  // Asked for on each call, but the load runs once, behind a function-local static. A failed load
  // is kept too: later calls don't try again, they only set the last error anew for the calling
  // thread.
  const CameraFunctions* functions = quarn::camera_module::camera_functions();
  if (functions == nullptr) {
    // The choice must be made at compile time: with a plain if, the bare return and the one with a
    // value would deduce two different return types.
    if constexpr (std::is_void_v<Result>) {
      return;
    } else {
      // Value-initialised, so the failure value follows from the return type: nullptr for
      // ACS_Camera_alloc, false for ACS_Camera_isConnected, 0 for ACS_Camera_getStreamCount, 0.0
      // for ACS_Stream_getFrameRate.
      return Result{};
    }
  }
  // The parentheses around the member access are needed, since a call binds tighter than ->*.
  return (functions->*Member)(args...);
}

}  // namespace

extern "C" {

ACS_API ACS_Discovery* ACS_Discovery_alloc(void) {
  return forward<&CameraFunctions::ACS_Discovery_alloc>();
}

// The argument isn't looked at before the table is fetched, so even freeing a null pointer loads
// the module if this is the first camera call, and may set the last error.
ACS_API void ACS_Discovery_free(ACS_Discovery* discovery) {
  forward<&CameraFunctions::ACS_Discovery_free>(discovery);
}

// Without the module none of the four callbacks runs, onFinished included: a caller waiting for it
// has to check the last error after this returns.
ACS_API void ACS_Discovery_scan(ACS_Discovery* discovery, uint32_t interfaces, ACS_OnCameraFound onFound,
                                ACS_OnDiscoveryError onError, ACS_OnCameraLost onLost,
                                ACS_OnDiscoveryFinished onFinished, void* context) {
  forward<&CameraFunctions::ACS_Discovery_scan>(discovery, interfaces, onFound, onError, onLost, onFinished,
                                                context);
}

ACS_API void ACS_Discovery_stop(ACS_Discovery* discovery) {
  forward<&CameraFunctions::ACS_Discovery_stop>(discovery);
}

// False also stands for a module that could not be loaded; only the last error tells the two
// apart.
ACS_API bool ACS_Discovery_isScanning(const ACS_Discovery* discovery) {
  return forward<&CameraFunctions::ACS_Discovery_isScanning>(discovery);
}

ACS_API const char* ACS_DiscoveredCamera_getDisplayName(const ACS_DiscoveredCamera* camera) {
  return forward<&CameraFunctions::ACS_DiscoveredCamera_getDisplayName>(camera);
}

ACS_API const ACS_Identity* ACS_DiscoveredCamera_getIdentity(const ACS_DiscoveredCamera* camera) {
  return forward<&CameraFunctions::ACS_DiscoveredCamera_getIdentity>(camera);
}

ACS_API const char* ACS_Identity_getIpAddress(const ACS_Identity* identity) {
  return forward<&CameraFunctions::ACS_Identity_getIpAddress>(identity);
}

ACS_API ACS_Identity* ACS_Identity_copy(const ACS_Identity* identity) {
  return forward<&CameraFunctions::ACS_Identity_copy>(identity);
}

ACS_API void ACS_Identity_free(ACS_Identity* identity) {
  forward<&CameraFunctions::ACS_Identity_free>(identity);
}

// Needs the module although no camera is contacted here, so null can mean a failed load as well as
// a refused address.
ACS_API ACS_Identity* ACS_Identity_fromIpAddress(const char* ipAddress) {
  return forward<&CameraFunctions::ACS_Identity_fromIpAddress>(ipAddress);
}

ACS_API const char* ACS_Identity_getDeviceId(const ACS_Identity* identity) {
  return forward<&CameraFunctions::ACS_Identity_getDeviceId>(identity);
}

ACS_API ACS_Camera* ACS_Camera_alloc(void) {
  return forward<&CameraFunctions::ACS_Camera_alloc>();
}

ACS_API void ACS_Camera_free(ACS_Camera* camera) {
  forward<&CameraFunctions::ACS_Camera_free>(camera);
}

ACS_API void ACS_Camera_connect(ACS_Camera* camera, const ACS_Identity* identity, const void* reserved,
                                ACS_OnDisconnected onDisconnected, void* context, const void* reserved2) {
  forward<&CameraFunctions::ACS_Camera_connect>(camera, identity, reserved, onDisconnected, context,
                                                reserved2);
}

// If the load fails, the response is the value-initialised ACS_AuthenticationResponse, so callers
// should read the last error along with it.
ACS_API ACS_AuthenticationResponse ACS_Camera_authenticate(ACS_Camera* camera, const ACS_Identity* identity,
                                                           const char* certificateFolder,
                                                           const char* baseName, const char* commonName,
                                                           int32_t timeoutMs) {
  return forward<&CameraFunctions::ACS_Camera_authenticate>(camera, identity, certificateFolder, baseName,
                                                            commonName, timeoutMs);
}

ACS_API void ACS_Camera_disconnect(ACS_Camera* camera) {
  forward<&CameraFunctions::ACS_Camera_disconnect>(camera);
}

ACS_API bool ACS_Camera_isConnected(const ACS_Camera* camera) {
  return forward<&CameraFunctions::ACS_Camera_isConnected>(camera);
}

// A failed load gives 0, so a loop over the streams simply does nothing.
ACS_API size_t ACS_Camera_getStreamCount(const ACS_Camera* camera) {
  return forward<&CameraFunctions::ACS_Camera_getStreamCount>(camera);
}

// The index goes on unchecked; no bounds are applied on this side.
ACS_API ACS_Stream* ACS_Camera_getStream(ACS_Camera* camera, size_t index) {
  return forward<&CameraFunctions::ACS_Camera_getStream>(camera, index);
}

ACS_API ACS_StreamSource* ACS_Stream_getSource(ACS_Stream* stream) {
  return forward<&CameraFunctions::ACS_Stream_getSource>(stream);
}

ACS_API void ACS_Stream_start(ACS_Stream* stream, ACS_OnImageReceived onImage, ACS_OnError onError,
                              ACS_CallbackContext context) {
  forward<&CameraFunctions::ACS_Stream_start>(stream, onImage, onError, context);
}

ACS_API void ACS_Stream_stop(ACS_Stream* stream) {
  forward<&CameraFunctions::ACS_Stream_stop>(stream);
}

ACS_API bool ACS_Stream_isStreaming(const ACS_Stream* stream) {
  return forward<&CameraFunctions::ACS_Stream_isStreaming>(stream);
}

ACS_API bool ACS_Stream_isThermal(const ACS_Stream* stream) {
  return forward<&CameraFunctions::ACS_Stream_isThermal>(stream);
}

ACS_API bool ACS_Stream_isDual(const ACS_Stream* stream) {
  return forward<&CameraFunctions::ACS_Stream_isDual>(stream);
}

ACS_API double ACS_Stream_getFrameRate(const ACS_Stream* stream) {
  return forward<&CameraFunctions::ACS_Stream_getFrameRate>(stream);
}

// The rate is passed on as given, without clamping it to the minimum and maximum below.
ACS_API void ACS_Stream_setFrameRate(ACS_Stream* stream, double hz) {
  forward<&CameraFunctions::ACS_Stream_setFrameRate>(stream, hz);
}

ACS_API double ACS_Stream_getMinFrameRate(const ACS_Stream* stream) {
  return forward<&CameraFunctions::ACS_Stream_getMinFrameRate>(stream);
}

// After a failed load this and the minimum are both 0.0, a range not to be divided by.
ACS_API double ACS_Stream_getMaxFrameRate(const ACS_Stream* stream) {
  return forward<&CameraFunctions::ACS_Stream_getMaxFrameRate>(stream);
}

// The recorder is the engine's own object, handed across to the module, which can get at its frame
// feed through live_feed_of in the engine's table.
ACS_API void ACS_Stream_attachRecorder(ACS_Stream* stream, ACS_ThermalSequenceRecorder* recorder) {
  forward<&CameraFunctions::ACS_Stream_attachRecorder>(stream, recorder);
}

ACS_API void ACS_Stream_detachRecorder(ACS_Stream* stream) {
  forward<&CameraFunctions::ACS_Stream_detachRecorder>(stream);
}

}  // extern "C"
