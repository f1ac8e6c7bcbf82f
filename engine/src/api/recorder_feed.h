// The feed of a recorder handle, for the camera module's streams: the module
// sees the handle as a pointer only and asks the engine for what to feed.
#pragma once

#include <memory>

#include "atlas_c_sdk.h"
#include "live/frame_recorder.h"

namespace quarn {

std::shared_ptr<live::FrameRecorder> live_feed_of(ACS_ThermalSequenceRecorder& recorder);

}  // namespace quarn
