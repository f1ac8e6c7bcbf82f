#pragma once
// What an image's description adds when it is a frame of a recording.
#include <cstddef>
#include <string>
#include <vector>

#include "flir_sdk/sequence_player.h"

namespace flir_sdk {

struct RecordingFacts {
  size_t frames = 0;
  double frame_rate = 0.0;            // frames per second
  size_t frame = 0;                   // the frame described
  size_t frames_lost = 0;             // damaged frames, counted in `frames`
  std::vector<std::string> warnings;  // the damage, one sentence each
};

// The facts of `player`'s recording when frame `frame` is described. Waits
// for the recording's index.
RecordingFacts recording_facts(const SequencePlayer& player, size_t frame);

}  // namespace flir_sdk
