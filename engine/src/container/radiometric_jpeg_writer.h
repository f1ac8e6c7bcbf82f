// Assembles a radiometric JPEG: an ordinary baseline JPEG (the preview) with
// the original EXIF segment and the FFF block in FLIR APP1 segments.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quarn {

// `preview` is a complete JPEG file; `exif_segments` are whole APP1 segments
// (marker included) to keep, placed before the FLIR segments as cameras do.
std::vector<uint8_t> assemble_radiometric_jpeg(std::span<const uint8_t> preview,
                                               const std::vector<std::vector<uint8_t>>& exif_segments,
                                               std::span<const uint8_t> fff_block);

// The EXIF APP1 segments of a JPEG file, marker included; none when the file
// is not a JPEG or has none.
std::vector<std::vector<uint8_t>> exif_segments_of(std::span<const uint8_t> jpeg_file);

}  // namespace quarn
