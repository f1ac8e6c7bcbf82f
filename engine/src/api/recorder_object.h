// The object behind an ACS_ThermalSequenceRecorder handle. A live stream
// feeds the recorder attached to it and holds it weakly: freeing the handle
// detaches it.
#pragma once

#include <memory>

#include "sequence/sequence_recorder.h"

struct ACS_ThermalSequenceRecorder_ {
  std::shared_ptr<quarn::SequenceRecorder> recorder = std::make_shared<quarn::SequenceRecorder>();
};
