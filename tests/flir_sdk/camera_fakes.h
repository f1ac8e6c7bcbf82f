#pragma once
// Scripted discovery, camera and stream functions over the FakeSdk table: they
// record their calls in fake().calls and keep what the SDK was handed
// (callbacks, contexts, arguments) in CameraFake, so a test can call back
// the way the engine does, also from another thread.
#include <atlas_c_sdk.h>

#include <cstdint>
#include <string>
#include <vector>

namespace flir_sdk::testing {

struct CameraFake {
  // Discovery
  bool discovery_null = false;
  bool scanning = false;
  uint32_t scan_mask = 0;
  ACS_OnCameraFound on_found = nullptr;
  ACS_OnDiscoveryError on_error = nullptr;
  ACS_OnCameraLost on_lost = nullptr;
  ACS_OnDiscoveryFinished on_finished = nullptr;
  void* scan_context = nullptr;
  const char* display_name = "FLIR A700";
  const char* ip_address = "127.0.0.2";
  const char* device_id = "Quarn-Emulated-0001";
  std::string identity_text;  // what fromIpAddress got

  // Camera
  bool camera_null = false;
  int connected_after_checks = 1;  // isConnected answers true from this check on; 0: never
  int connected_checks = 0;
  // Until then isConnected answers "still connecting" (ACS_ERR_WRONG_STATE)
  // as the engine does, or, when false, nothing (a failed or cancelled connect).
  bool still_connecting = true;
  bool answers_now = false;  // the camera answers: connected unless cancelled
  bool cancelled = false;    // disconnect was called
  const void* connect_reserved = reinterpret_cast<const void*>(1);
  const void* connect_reserved2 = reinterpret_cast<const void*>(1);
  ACS_OnDisconnected on_disconnected = nullptr;
  void* disconnect_context = nullptr;
  std::string cert_folder;
  std::string base_name;
  std::string common_name;
  int32_t auth_timeout = 0;
  int32_t auth_status = 1;

  // Streams
  bool source_null = false;
  bool streamer_null = false;
  bool streaming = false;
  ACS_OnImageReceived on_image = nullptr;
  ACS_OnError on_stream_error = nullptr;
  ACS_CallbackContext stream_context{nullptr, nullptr};
  std::vector<double> rates_set;
  ACS_ThermalSequenceRecorder* attached = nullptr;
};

CameraFake& camera_fake();

// Resets camera_fake() and installs discovery, identity and camera functions
// (needs a FakeSdkScope).
void install_camera_fakes();
// Installs stream and streamer functions, and the render fakes beneath them.
void install_stream_fakes();

}  // namespace flir_sdk::testing
