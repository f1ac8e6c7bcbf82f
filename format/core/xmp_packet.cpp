/*
 * Finds the XMP packet by testing APP1 segments in order, since other kinds of data may use the
 * same marker.
 */
#include "format_core/xmp_packet.h"

#include <cstdint>

namespace quarn {

namespace {

constexpr uint8_t kXmpNamespace[] = "http://ns.adobe.com/xap/1.0/";  // with its NUL

}  // namespace

std::optional<ByteView> first_xmp_packet(const std::vector<JpegSegment>& segments) noexcept {
  for (const JpegSegment& segment : segments) {
    if (segment.marker == jpeg_marker::app1 && segment.payload.starts_with(kXmpNamespace))
      return segment.payload.clipped(sizeof kXmpNamespace, segment.payload.size());
  }
  return std::nullopt;
}

}  // namespace quarn
