// The FFF block of a radiometric JPEG, carried in APP1 segments that start
// with "FLIR\0", a version byte, the chunk index and the last chunk index.
#pragma once

#include <cstdint>
#include <vector>

#include "container/jpeg_segments.h"

namespace quarn {

// Joins the FLIR APP1 chunks by their index. When the index bytes are
// inconsistent (duplicates, gaps, disagreeing counts, which some software
// writes), the chunks are joined in file order. Empty when there are none.
std::vector<uint8_t> join_flir_app1(const std::vector<JpegSegment>& segments);

bool is_flir_app1(const JpegSegment& segment) noexcept;

}  // namespace quarn
