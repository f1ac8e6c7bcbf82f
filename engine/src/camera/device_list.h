// Snapshots of the cameras Aravis sees on one interface. Updating a device
// list blocks (about 1 s for GigE Vision, whose discovery broadcasts), and
// Aravis's lists are shared by the whole process, so updates are serialised
// and every string is copied before the lock is released.
#pragma once

#include <mutex>
#include <vector>

#include "camera/camera_identity.h"

namespace quarn::camera {

// The lock every use of Aravis's process-wide device lists takes.
std::mutex& device_list_mutex();

// GigE Vision cameras (broadcast discovery on every interface). Throws
// EngineError(ErrorCode::no_device_access) when this process may not use UDP
// sockets at all.
std::vector<CameraIdentity> list_network_cameras();
// USB3 Vision cameras. Throws EngineError(ErrorCode::no_device_access) when the
// USB subsystem cannot be used (no libusb access, no USB device folder).
std::vector<CameraIdentity> list_usb_cameras();

}  // namespace quarn::camera
