/*
 * Walks the marker structure of a JPEG and lists the segments that carry a length. The walk starts
 * after the two SOI bytes and steps from marker to marker by the length words, stopping at EOI,
 * after SOS or at the end of the data. Payloads are views into the caller's bytes, which must
 * outlive the result.
 */
#include "container/jpeg_segments.h"

#include <string>

#include "core/engine_error.h"

namespace quarn {

namespace {

// These markers stand alone: SOI, EOI, TEM (0x01) and the restart markers D0 to D7. Reading a
// length after one would misplace the rest of the walk.
bool has_no_length(uint8_t marker) noexcept {
  return marker == jpeg_marker::soi || marker == jpeg_marker::eoi || marker == 0x01 ||
         (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

bool looks_like_jpeg(ByteView file) noexcept {
  static constexpr uint8_t kSoi[] = {0xFF, 0xD8, 0xFF};
  return file.starts_with(kSoi);
}

std::vector<JpegSegment> scan_jpeg_segments(ByteView file) {
  // JPEG length words are big-endian, whatever order the caller's view had.
  file = file.with_order(ByteOrder::big);
  if (!looks_like_jpeg(file)) throw EngineError(ACS_ERR_NOT_THERMAL, "not a JPEG file");
  std::vector<JpegSegment> segments;
  uint64_t position = 2;
  while (position < file.size()) {
    if (file.u8_at(position) != 0xFF) {
      throw EngineError(ACS_ERR_CORRUPT, "JPEG marker expected at offset " + std::to_string(position));
    }
    uint64_t marker_at = position;
    while (position < file.size() && file.u8_at(position) == 0xFF) ++position;  // fill bytes
    if (position >= file.size()) break;
    const uint8_t marker = file.u8_at(position++);
    if (marker == jpeg_marker::eoi) break;
    if (has_no_length(marker)) continue;
    const uint16_t length = file.u16_at(position);
    if (length < 2)
      throw EngineError(ACS_ERR_CORRUPT, "JPEG segment length below 2 at " + std::to_string(marker_at));
    if (!file.contains(position, length)) {
      throw EngineError(ACS_ERR_CORRUPT, "JPEG segment at offset " + std::to_string(marker_at) +
                                             " runs past the end of the file");
    }
    // The length word counts its own two bytes: a length of 16 means 14 payload bytes, and the
    // next marker lies 16 bytes after the length word.
    segments.push_back({marker, marker_at, file.sub_view(position + 2, length - 2u)});
    position += length;
    if (marker == jpeg_marker::sos) break;
  }
  return segments;
}

}  // namespace quarn
