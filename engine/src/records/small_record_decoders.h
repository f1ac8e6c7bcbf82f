// Decoders of the small fixed-layout records: GPS (0x2B), picture in picture
// (0x2A) and the voice annotation (0x24). Each returns nothing for a record
// too short or without the expected content; none throws on bad bytes.
#pragma once

#include <optional>

#include "format_core/byte_view.h"
#include "records/gps_info.h"
#include "records/pip_alignment.h"
#include "records/voice_annotation.h"

namespace quarn {

std::optional<GpsInfo> decode_gps(ByteView record) noexcept;
std::optional<PipAlignment> decode_pip(ByteView record) noexcept;
std::optional<VoiceAnnotation> decode_voice_annotation(ByteView record);

}  // namespace quarn
