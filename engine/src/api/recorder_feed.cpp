/*
 * Copies out a recorder's feed pointer, upcast to live::FrameRecorder.
 */
#include "api/recorder_feed.h"

#include "api/recorder_object.h"

namespace quarn {

std::shared_ptr<live::FrameRecorder> live_feed_of(ACS_ThermalSequenceRecorder& recorder) {
  return recorder.live_feed;
}

}  // namespace quarn
