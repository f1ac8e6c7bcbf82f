/*
 * Finds the audio file inside a voice annotation record by its signature and copies everything
 * from there to the end. A non-empty record without a known signature is kept whole with format
 * unknown, and only an empty one gives no annotation.
 */
#include "records/small_record_decoders.h"

namespace quarn {

namespace {

constexpr uint8_t kRiff[] = {'R', 'I', 'F', 'F'};
constexpr uint8_t kId3[] = {'I', 'D', '3'};
// A few unknown header bytes may come before the audio file.
constexpr uint64_t kMaxLeadingBytes = 16;

}  // namespace

std::optional<VoiceAnnotation> decode_voice_annotation(ByteView record) {
  for (uint64_t start = 0; start <= kMaxLeadingBytes && start < record.size(); ++start) {
    const bool wav = record.starts_with(kRiff, start);
    // The eleven sync bits of a bare MPEG frame, as in FF FB, count only at offset 0; among
    // leading bytes such a short pattern could match by chance.
    const bool frame_sync =
        start == 0 && record.size() >= 2 && record.u8_at(0) == 0xFF && (record.u8_at(1) & 0xE0) == 0xE0;
    const bool mp3 = record.starts_with(kId3, start) || frame_sync;
    if (!wav && !mp3) continue;
    VoiceAnnotation voice;
    voice.format = wav ? VoiceFormat::wav : VoiceFormat::mp3;
    const auto audio = record.sub_view_from(start).bytes();
    voice.data.assign(audio.begin(), audio.end());
    return voice;
  }
  if (record.empty()) return std::nullopt;
  VoiceAnnotation unknown;
  unknown.data.assign(record.bytes().begin(), record.bytes().end());
  return unknown;
}

}  // namespace quarn
