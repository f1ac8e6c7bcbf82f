/*
 * Converts each live frame into one reused image and passes it to the recorder.
 */
#include "live/recorder_feed.h"

#include "live/frame_image.h"

namespace quarn::live {

void RecorderFeed::add_frame(const LiveFrame& frame) {
  // Held across both steps, so a second stream cannot overwrite frame_ before it is recorded.
  std::lock_guard lock(mutex_);
  load_frame(frame_.data, frame);
  recorder_->add_image(frame_);
}

}  // namespace quarn::live
