// The object behind an ACS_ThermalSequenceRecorder handle. A live stream
// feeds the recorder attached to it through the handle's feed and holds that
// weakly: freeing the handle detaches it.
#pragma once

#include <memory>

#include "live/recorder_feed.h"
#include "sequence/sequence_recorder.h"

struct ACS_ThermalSequenceRecorder_ {
  std::shared_ptr<quarn::SequenceRecorder> recorder = std::make_shared<quarn::SequenceRecorder>();
  std::shared_ptr<quarn::live::RecorderFeed> live_feed =
      std::make_shared<quarn::live::RecorderFeed>(recorder);
};
