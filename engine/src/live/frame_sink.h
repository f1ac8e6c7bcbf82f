// What a live stream hands each frame to, on its acquisition thread: the
// streamers built on it. A sink copies what it needs and returns quickly.
#pragma once

#include <cstdint>
#include <span>

#include "live/live_frame.h"

namespace quarn::live {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // A radiometric frame: counts with the camera's constants and conditions.
  virtual void thermal_frame(const LiveFrame& frame) = 0;
  // A visual frame: packed RGB, rows of 3 x width bytes.
  virtual void visual_frame(std::span<const uint8_t> rgb, int width, int height) = 0;
};

}  // namespace quarn::live
