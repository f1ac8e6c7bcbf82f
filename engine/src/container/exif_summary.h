// The few EXIF facts of a radiometric JPEG the engine reports: the writing
// software (IFD0 Software) and the lens focal length (Exif FocalLength).
#pragma once

#include <string>
#include <vector>

#include "format_core/jpeg_segments.h"

namespace quarn {

struct ExifSummary {
  std::string software;
  double focal_length_mm = 0.0;
};

// Reads the first "Exif\0\0" APP1 segment. Never throws: a damaged or missing
// EXIF block gives what could be read.
ExifSummary read_exif_summary(const std::vector<JpegSegment>& segments) noexcept;

}  // namespace quarn
