// The object behind an ACS_ThermalSequenceRecorder handle (a live stream
// feeds the recorder attached to it).
#pragma once

#include "sequence/sequence_recorder.h"

struct ACS_ThermalSequenceRecorder_ {
  quarn::SequenceRecorder recorder;
};
