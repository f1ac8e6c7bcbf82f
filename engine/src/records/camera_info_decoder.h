// Decoder of the camera-info record (FFF type 0x20).
#pragma once

#include "format_core/byte_view.h"
#include "records/camera_info.h"

namespace quarn {

// Throws EngineError(ErrorCode::corrupt) when the record is too short to hold
// the Planck constants; later fields missing from a short record stay at
// their defaults.
CameraInfo decode_camera_info(ByteView record);

}  // namespace quarn
