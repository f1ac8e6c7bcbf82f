#include "flir_sdk/camera.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "flir_sdk/caller_callback.h"
#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk {

// The caller's disconnect function; the SDK gets this record as its context.
struct DisconnectCallback {
  Camera::OnDisconnected function;
};

namespace {

void disconnected_trampoline(ACS_Error error, void* record) {
  auto* callback = static_cast<DisconnectCallback*>(record);
  if (callback->function) run_caller_callback("camera disconnected", [&] { callback->function(error); });
}

// The SDK's last error as "{detail} (code {code})" parts; code 0 when none.
struct LastError {
  int32_t code = 0;
  std::string detail = "unknown";
};

LastError last_error() {
  LastError error;
  error.code = sdk().ACS_getLastErrorCode();
  if (const char* message = sdk().ACS_getLastErrorMessage(); message != nullptr)
    error.detail = decode_utf8_lossy(message);
  return error;
}

}  // namespace

Camera::Camera() : _ptr(sdk().ACS_Camera_alloc()) {
  if (_ptr == nullptr) throw FLIRSDKError("Failed to allocate Camera");
}

Camera::~Camera() {
  close();
}

Camera::Camera(Camera&& other) noexcept
    : _ptr(std::exchange(other._ptr, nullptr)),
      _on_disconnected(std::move(other._on_disconnected)),
      _earlier_callbacks(std::move(other._earlier_callbacks)) {}

Camera& Camera::operator=(Camera&& other) noexcept {
  if (this != &other) {
    close();
    _ptr = std::exchange(other._ptr, nullptr);
    _on_disconnected = std::move(other._on_disconnected);
    _earlier_callbacks = std::move(other._earlier_callbacks);
  }
  return *this;
}

ACS_Camera* Camera::_camera() const {
  if (_ptr == nullptr) throw FLIRSDKError("Camera is closed");
  return _ptr;
}

void Camera::connect(const ACS_Identity* identity, OnDisconnected on_disconnected) {
  ACS_Camera* camera = _camera();
  // Without a function of the caller the SDK still gets a callback, one
  // that does nothing.
  auto callback = std::make_unique<DisconnectCallback>(DisconnectCallback{std::move(on_disconnected)});
  DisconnectCallback* record = callback.get();
  if (_on_disconnected) _earlier_callbacks.push_back(std::move(_on_disconnected));
  _on_disconnected = std::move(callback);
  sdk().ACS_Camera_connect(camera, identity, nullptr, disconnected_trampoline, record, nullptr);
  // Every later call clears the SDK's last error, so the connect call's own
  // reason is kept for the message.
  const LastError connect_error = last_error();
  const auto deadline = std::chrono::steady_clock::now() + kConnectWait;
  LastError error;
  while (true) {
    if (sdk().ACS_Camera_isConnected(camera)) return;
    error = last_error();
    // Anything but "still connecting" ends the connect: failed, or cancelled.
    if (error.code != ACS_ERR_WRONG_STATE) break;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      sdk().ACS_Camera_disconnect(camera);
      error.detail += " (gave up after " + std::to_string(kConnectWait.count()) + " ms)";
      break;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kConnectPoll, deadline - now));
  }
  if (connect_error.code != 0) error = connect_error;
  throw FLIRSDKError("Camera connect failed: " + error.detail + " (code " + std::to_string(error.code) + ")",
                     error.code);
}

void Camera::disconnect() {
  sdk().ACS_Camera_disconnect(_camera());
}

bool Camera::is_connected() const {
  return _ptr != nullptr && sdk().ACS_Camera_isConnected(_ptr);
}

size_t Camera::stream_count() const {
  return sdk().ACS_Camera_getStreamCount(_camera());
}

ACS_Stream* Camera::get_stream(size_t index) {
  ACS_Stream* stream = sdk().ACS_Camera_getStream(_camera(), index);
  _check_error("getStream(" + std::to_string(index) + ")");
  return stream;
}

void Camera::close() {
  if (_ptr != nullptr) {
    try {
      sdk().ACS_Camera_free(std::exchange(_ptr, nullptr));
    } catch (...) {
      // A stand-in of a function the library lacks throws; releasing must not.
    }
  }
  _on_disconnected.reset();
  _earlier_callbacks.clear();
}

}  // namespace flir_sdk
