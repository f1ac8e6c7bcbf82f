/*
 * Splits JPEG data into segments, each with its marker, the offset where the marker starts and a
 * view of its payload without the length field. The file scan is strict: it throws FormatError on
 * a wrong start or a broken segment and ends with the first start-of-scan header. The stream scan
 * takes arbitrary bytes, skips what is no marker and goes on past scan data to later segments.
 */
#include "format_core/jpeg_segments.h"

#include <string>

namespace quarn {

bool jpeg_marker_has_no_length(uint8_t marker) noexcept {
  return marker == 0x01 || (marker >= 0xD0 && marker <= jpeg_marker::eoi);
}

bool looks_like_jpeg(ByteView file) noexcept {
  static constexpr uint8_t kSoi[] = {0xFF, 0xD8, 0xFF};
  return file.starts_with(kSoi);
}

std::vector<JpegSegment> scan_jpeg_segments(ByteView file) {
  file = file.with_order(ByteOrder::big);
  if (!looks_like_jpeg(file)) throw FormatError("not a JPEG file");
  std::vector<JpegSegment> segments;
  // The third byte that looks_like_jpeg checks already belongs to the next marker, so only two are
  // skipped.
  uint64_t position = 2;
  while (position < file.size()) {
    if (file.u8_at(position) != 0xFF) {
      throw FormatError("JPEG marker expected at offset " + std::to_string(position));
    }
    const uint64_t marker_at = position;
    while (position < file.size() && file.u8_at(position) == 0xFF) ++position;  // fill bytes
    if (position >= file.size()) break;
    const uint8_t marker = file.u8_at(position++);
    if (marker == jpeg_marker::eoi) break;
    if (jpeg_marker_has_no_length(marker)) continue;
    const uint16_t length = file.u16_at(position);
    if (length < 2) throw FormatError("JPEG segment length below 2 at " + std::to_string(marker_at));
    if (!file.contains(position, length)) {
      throw FormatError("JPEG segment at offset " + std::to_string(marker_at) +
                        " runs past the end of the file");
    }
    // With `position` at 4, a length of 16 gives 14 payload bytes from offset 6, and the next
    // marker is expected at 20.
    segments.push_back({marker, marker_at, file.sub_view(position + 2, length - 2u)});
    position += length;
    if (marker == jpeg_marker::sos) break;
  }
  return segments;
}

std::vector<JpegSegment> scan_jpeg_stream(ByteView data) noexcept {
  data = data.with_order(ByteOrder::big);
  const std::span<const uint8_t> bytes = data.bytes();
  const uint64_t n = bytes.size();
  std::vector<JpegSegment> segments;
  uint64_t p = 0;
  while (p + 1 < n) {
    if (bytes[p] != 0xFF) {
      ++p;
      continue;
    }
    const uint8_t marker = bytes[p + 1];
    if (marker == 0xFF || marker == 0x00) {  // a fill byte or a stuffed zero
      ++p;
      continue;
    }
    if (jpeg_marker_has_no_length(marker)) {
      p += 2;
      continue;
    }
    if (p + 3 >= n) break;
    // The length counts its own two bytes but not the marker.
    const uint64_t length = data.u16_at(p + 2);
    segments.push_back({marker, p, data.clipped(p + 4, p + 2 + length)});
    p += 2 + length;
    // A 0xFF before 0x00 is scan data. A restart marker also ends this skip; the outer loop then
    // steps over it and the data behind it.
    if (marker == jpeg_marker::sos) {
      while (p + 1 < n && !(bytes[p] == 0xFF && bytes[p + 1] != 0x00)) ++p;
    }
  }
  return segments;
}

}  // namespace quarn
