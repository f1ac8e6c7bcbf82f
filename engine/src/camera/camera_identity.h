// What identifies one camera: the interface it is on, Aravis's device id and,
// for network cameras (emulated ones too), its IPv4 address.
#pragma once

#include <cstdint>
#include <string>

namespace quarn::camera {

// Where a camera is found: USB3 Vision, GigE Vision, or the engine's own
// emulated cameras on loopback.
enum class CameraInterface : uint8_t { usb, network, emulator };

struct CameraIdentity {
  CameraInterface interface = CameraInterface::network;
  std::string device_id;  // empty for an identity made from an address
  std::string address;    // dotted IPv4; empty for USB cameras
  std::string display_name;

  friend bool operator==(const CameraIdentity&, const CameraIdentity&) = default;
};

// True for a dotted-quad IPv4 address such as "192.168.1.20".
bool is_ipv4_address(const std::string& text);
// True for an address in 127.0.0.0/8.
bool is_loopback_address(const std::string& text);

// How a device is named in a camera list: "VENDOR MODEL (SERIAL)", the
// vendor left out when the model already begins with it, empty names left out.
std::string display_name(const std::string& vendor, const std::string& model, const std::string& serial);

}  // namespace quarn::camera
