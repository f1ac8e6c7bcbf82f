// Opens the Aravis camera an identity names. Cameras on loopback addresses
// (the emulator) are opened directly by address, with no broadcast; others
// through Aravis's device lists (GigE Vision by id or address, USB3 Vision by
// id). Blocks until the camera answers or Aravis gives up (a few seconds for
// an address nobody answers at).
#pragma once

#include <arv.h>

#include <string>

#include "camera/camera_identity.h"
#include "camera/gobject_ptr.h"

namespace quarn::camera {

// Throws EngineError(ErrorCode::camera_unreachable) with Aravis's reason.
GObjectPtr<ArvCamera> open_camera(const CameraIdentity& identity);
GObjectPtr<ArvCamera> open_camera_at(const std::string& address);

// A string feature of the camera, empty when it has none.
std::string string_feature(ArvCamera* camera, const char* name);

}  // namespace quarn::camera
