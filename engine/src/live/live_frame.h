// A thermal frame as a camera's live stream hands it out: the counts the
// camera sent and the description (constants, conditions, identity) it
// reported when the stream was made, with the frame's size. Borrowed for the
// call it is passed to.
#pragma once

#include <cstdint>
#include <span>

#include "records/camera_info.h"

namespace quarn::live {

struct LiveFrame {
  std::span<const uint16_t> counts;  // description.width x description.height, row-major
  const CameraInfo& description;
};

}  // namespace quarn::live
