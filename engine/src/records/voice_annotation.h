// The voice annotation (FFF type 0x24): an audio file.
#pragma once

#include <cstdint>
#include <vector>

#include "atlas_c_sdk.h"

namespace quarn {

struct VoiceAnnotation {
  int32_t format = ACS_VOICE_UNKNOWN;  // ACS_VoiceFormat code
  std::vector<uint8_t> data;           // the audio file's bytes
};

}  // namespace quarn
