#pragma once
// Camera: the owner of one SDK camera handle. It connects to a camera given
// its identity (from CameraDiscovery, or made from an IP address),
// authenticates this program as a trusted client where the camera asks for
// it, and hands out the camera's streams, which ThermalStream and
// VisualStream turn into live pictures.
//
// Threads: the SDK calls the disconnect callback on its own thread, straight
// through to the caller's function; an unexpected disconnection is reported
// only there and changes no state of the wrapper. The callbacks stay alive in
// the object until close, after the SDK handle is released.
//
// Order of release: stream objects built on this camera's streams are stopped
// and closed before the camera. Closing releases the handle without
// disconnecting first; it is idempotent and the destructor closes. Movable,
// not copyable.
#include <atlas_c_sdk.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace flir_sdk {

struct DisconnectCallback;

class Camera {
 public:
  using OnDisconnected = std::function<void(ACS_Error error)>;

  // How long connect waits for the camera, and how often it asks the engine
  // meanwhile (the C interface offers no wait of its own).
  static constexpr std::chrono::milliseconds kConnectWait{2000};
  static constexpr std::chrono::milliseconds kConnectPoll{10};

  // Raises FLIRSDKError "Failed to allocate Camera".
  Camera();
  ~Camera();
  Camera(Camera&& other) noexcept;
  Camera& operator=(Camera&& other) noexcept;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // Asks the SDK to connect and waits until it reports the camera connected,
  // blocking the caller for the engine's connect call plus at most
  // kConnectWait. Raises FLIRSDKError "Camera connect failed: {detail} (code
  // {code})" as soon as the connect fails, or when the wait is over; then the
  // connect is cancelled (disconnected), so a camera that answers later does
  // not connect after all.
  void connect(const ACS_Identity* identity, OnDisconnected on_disconnected = {});
  // Returns an AUTH_STATUS_* code; an SDK failure is not raised. The
  // certificate folder defaults to ~/.quarn_thermal/certs/ and is created
  // when missing; the common name defaults to the base name, "-" and four
  // random ASCII letters, drawn anew at every call.
  int32_t authenticate(const ACS_Identity* identity,
                       const std::optional<std::filesystem::path>& cert_dir = std::nullopt,
                       const std::string& base_name = "quarn-thermal-streamer",
                       const std::optional<std::string>& common_name = std::nullopt);
  void disconnect();
  // False after close.
  bool is_connected() const;
  size_t stream_count() const;
  // The stream as the SDK gives it, belonging to the camera. Raises
  // FLIRSDKError "getStream({index}): ..." when the SDK reports an error.
  ACS_Stream* get_stream(size_t index = 0);

  void close();
  bool is_open() const { return _ptr != nullptr; }

 private:
  ACS_Camera* _camera() const;

  ACS_Camera* _ptr = nullptr;
  std::unique_ptr<DisconnectCallback> _on_disconnected;
  // Callbacks of earlier connections, which the SDK may still call.
  std::vector<std::unique_ptr<DisconnectCallback>> _earlier_callbacks;
};

// The certificate folder authenticate uses by default: ~/.quarn_thermal/certs.
std::filesystem::path default_certificate_dir();
// base_name, "-" and four letters drawn uniformly from A-Z and a-z.
std::string random_common_name(const std::string& base_name);

}  // namespace flir_sdk
