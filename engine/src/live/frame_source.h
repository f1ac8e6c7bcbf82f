// A live stream as the engine's streamers see it (the stream itself lives in
// the camera module): sinks added to it get its frames on its acquisition
// thread until they are removed, and a share keeps it alive.
#pragma once

#include <memory>

#include "live/frame_sink.h"

namespace quarn::live {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual bool thermal() const noexcept = 0;
  virtual void add_sink(FrameSink* sink) = 0;
  // Once it returns, no frame reaches the sink any more.
  virtual void remove_sink(FrameSink* sink) = 0;
  virtual std::shared_ptr<FrameSource> share() = 0;
};

}  // namespace quarn::live
