// A sequence recorder as live streams feed it: each frame is loaded into an
// image of the feed's own (reused while size and camera stay) and recorded.
// Two streams may feed one recorder at once, hence the lock; it is taken
// inside the stream's sinks lock and before the recorder's own.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "image/thermal_image.h"
#include "live/frame_recorder.h"
#include "sequence/sequence_recorder.h"

namespace quarn::live {

class RecorderFeed final : public FrameRecorder {
 public:
  explicit RecorderFeed(std::shared_ptr<SequenceRecorder> recorder) : recorder_(std::move(recorder)) {}

  void add_frame(const LiveFrame& frame) override;
  void add_lost(size_t frames) override { recorder_->add_lost(frames); }

 private:
  const std::shared_ptr<SequenceRecorder> recorder_;
  std::mutex mutex_;
  ThermalImage frame_;
};

}  // namespace quarn::live
