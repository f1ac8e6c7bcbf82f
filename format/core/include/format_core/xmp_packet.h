// The XMP packet of a JPEG: an APP1 segment whose content starts with the
// XMP namespace "http://ns.adobe.com/xap/1.0/" and a NUL, followed by the
// packet's bytes.
#pragma once

#include <optional>
#include <vector>

#include "format_core/jpeg_segments.h"

namespace quarn {

// The packet of the first XMP segment among `segments`; none when there is
// none. Extended XMP (further segments of a larger packet) is not joined.
std::optional<ByteView> first_xmp_packet(const std::vector<JpegSegment>& segments) noexcept;

}  // namespace quarn
