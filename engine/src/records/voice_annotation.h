// The voice annotation (FFF type 0x24): an audio file.
#pragma once

#include <cstdint>
#include <vector>

namespace quarn {

enum class VoiceFormat : int32_t { unknown, mp3, wav };

struct VoiceAnnotation {
  VoiceFormat format = VoiceFormat::unknown;
  std::vector<uint8_t> data;  // the audio file's bytes
};

}  // namespace quarn
