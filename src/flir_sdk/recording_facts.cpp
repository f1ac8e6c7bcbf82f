/*
 * Copies a player's counts, rate and warnings into one record.
 */
#include "flir_sdk/recording_facts.h"

namespace flir_sdk {

RecordingFacts recording_facts(const SequencePlayer& player, size_t frame) {
  // The values are positional, so they must follow the struct's field order.
  return RecordingFacts{player.frame_count(), player.playback_rate(), frame, player.damaged_frame_count(),
                        player.warnings()};
}

}  // namespace flir_sdk
