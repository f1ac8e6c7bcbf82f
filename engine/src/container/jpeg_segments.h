// Marker segments of a JPEG file, from SOI up to and including SOS (the
// entropy-coded data after SOS is not scanned).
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

struct JpegSegment {
  uint8_t marker = 0;
  uint64_t offset = 0;  // of the 0xFF that starts the marker
  ByteView payload;     // bytes after the length word
};

bool looks_like_jpeg(ByteView file) noexcept;

// Throws EngineError(ACS_ERR_CORRUPT) when a segment runs past the end or the
// marker structure is broken before SOS.
std::vector<JpegSegment> scan_jpeg_segments(ByteView file);

}  // namespace quarn
