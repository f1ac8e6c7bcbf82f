// What a thermal live stream records into: the recorder attached to it, fed
// on the stream's acquisition thread. The stream holds it weakly.
#pragma once

#include <cstddef>

#include "live/live_frame.h"

namespace quarn::live {

class FrameRecorder {
 public:
  virtual ~FrameRecorder() = default;
  virtual void add_frame(const LiveFrame& frame) = 0;
  // Frames the camera sent that never reached the stream.
  virtual void add_lost(size_t frames) = 0;
};

}  // namespace quarn::live
