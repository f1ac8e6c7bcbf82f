// Marker segments of a JPEG stream, found two ways: strictly, from SOI up to
// and including SOS, as a reader of the picture needs them; and leniently
// over the whole stream, past damage, the entropy-coded data and EOI, as a
// search for metadata segments wants it.
#pragma once

#include <cstdint>
#include <vector>

#include "format_core/byte_view.h"

namespace quarn {

namespace jpeg_marker {
inline constexpr uint8_t soi = 0xD8;
inline constexpr uint8_t eoi = 0xD9;
inline constexpr uint8_t sos = 0xDA;
inline constexpr uint8_t app0 = 0xE0;
inline constexpr uint8_t app1 = 0xE1;
}  // namespace jpeg_marker

// TEM, RST0 to RST7, SOI and EOI stand alone, without a length field.
bool jpeg_marker_has_no_length(uint8_t marker) noexcept;

struct JpegSegment {
  uint8_t marker = 0;
  uint64_t offset = 0;  // of the 0xFF that starts the marker
  ByteView payload;     // bytes after the length word
};

// FF D8 FF at the start.
bool looks_like_jpeg(ByteView file) noexcept;

// From SOI up to and including SOS (the entropy-coded data is not scanned).
// Throws FormatError when the file does not start with SOI, when a segment
// runs past the end or when the marker structure is broken before SOS.
std::vector<JpegSegment> scan_jpeg_segments(ByteView file);

// Every segment with a length field in `data`, in file order, never throwing:
// bytes that are not a marker are stepped over, a segment running past the
// end keeps what there is, entropy-coded data after SOS is skipped to the
// next marker, and the scan goes on after EOI to the end of the data.
std::vector<JpegSegment> scan_jpeg_stream(ByteView data) noexcept;

}  // namespace quarn
