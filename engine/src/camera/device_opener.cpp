/*
 * Opens cameras by loopback address or through arv_open_device, and reads string features from
 * open ones. The two open functions pass work to each other by address: loopback ends in
 * open_camera_at, anything else in open_camera, so a given address takes the same route from
 * either entry. Both routes finish in camera_for, which wraps the device in an ArvCamera.
 */
#include "camera/device_opener.h"

#include <mutex>

#include "base/engine_error.h"
#include "camera/device_list.h"

namespace quarn::camera {

namespace {

GObjectPtr<ArvCamera> camera_for(GObjectPtr<ArvDevice> device, const std::string& what) {
  GErrorSlot error;
  GObjectPtr<ArvCamera> camera(arv_camera_new_with_device(device.get(), error.out()));
  // A set error or a null camera counts as failure; message() falls back to "unknown failure" when
  // null came without an error.
  if (error.failed() || !camera) {
    throw EngineError(ErrorCode::camera_unreachable, what + ": " + error.message());
  }
  // Range checks are off unless asked for: values go to the camera as given.
  return camera;
}

}  // namespace

GObjectPtr<ArvCamera> open_camera_at(const std::string& address) {
  // The mutual calls cannot loop: this branch passes on only non-loopback addresses, and
  // open_camera sends back only loopback ones.
  if (!is_loopback_address(address)) {
    CameraIdentity by_address;
    by_address.interface = CameraInterface::network;
    by_address.address = address;
    return open_camera(by_address);
  }
  GObjectPtr<GInetAddress> local(g_inet_address_new_from_string("127.0.0.1"));
  GObjectPtr<GInetAddress> remote(g_inet_address_new_from_string(address.c_str()));
  GErrorSlot error;
  GObjectPtr<ArvDevice> device(arv_gv_device_new(local.get(), remote.get(), error.out()));
  if (error.failed() || !device) {
    throw EngineError(ErrorCode::camera_unreachable,
                      "no camera answers at " + address + ": " + error.message());
  }
  return camera_for(std::move(device), "camera at " + address);
}

GObjectPtr<ArvCamera> open_camera(const CameraIdentity& identity) {
  if (!identity.address.empty() && is_loopback_address(identity.address))
    return open_camera_at(identity.address);
  // The device id wins when both are set; the address serves identities made from an address
  // alone.
  const std::string& name = identity.device_id.empty() ? identity.address : identity.device_id;
  if (name.empty()) throw EngineError(ErrorCode::invalid_argument, "the identity names no camera");
  GErrorSlot error;
  // Declared outside the block so that the lock is released before camera_for runs.
  GObjectPtr<ArvDevice> device;
  {
    // Opening by id may update Aravis's shared device lists.
    std::lock_guard lock(device_list_mutex());
    device.reset(arv_open_device(name.c_str(), error.out()));
  }
  if (error.failed() || !device) {
    throw EngineError(ErrorCode::camera_unreachable,
                      "camera " + name + " cannot be opened: " + error.message());
  }
  return camera_for(std::move(device), "camera " + name);
}

// A missing feature, a failed read and a null value all give an empty string, so callers cannot
// tell them apart.
std::string string_feature(ArvCamera* camera, const char* name) {
  ArvDevice* device = arv_camera_get_device(camera);
  GErrorSlot error;
  if (!arv_device_is_feature_available(device, name, error.out()) || error.failed()) return {};
  const char* value = arv_device_get_string_feature_value(device, name, error.out());
  if (error.failed() || value == nullptr) return {};
  return value;
}

}  // namespace quarn::camera
