// The feed of a recorder handle, for the streams it is attached to, which
// need nothing else of the handle.
#pragma once

#include <memory>

#include "atlas_c_sdk.h"
#include "live/frame_recorder.h"

namespace quarn {

std::shared_ptr<live::FrameRecorder> live_feed_of(ACS_ThermalSequenceRecorder& recorder);

}  // namespace quarn
