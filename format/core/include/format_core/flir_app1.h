// The FFF block of a radiometric JPEG, carried in APP1 segments whose content
// is "FLIR\0", a version byte, the chunk index, the index of the last chunk
// and a piece of the block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "format_core/jpeg_segments.h"

namespace quarn {

inline constexpr uint64_t kFlirChunkHeaderSize = 8;

struct FlirChunk {
  uint8_t index = 0;
  uint8_t last_index = 0;
  ByteView payload;  // points into the scanned bytes
};

// An APP1 segment whose content starts with "FLIR\0" and holds at least one
// payload byte.
bool is_flir_app1(const JpegSegment& segment) noexcept;

// The chunks of the FLIR segments among `segments`, in file order.
std::vector<FlirChunk> flir_chunks_of(const std::vector<JpegSegment>& segments);

// The one join rule of every reader: by index when the index bytes are
// consistent (every chunk names the same last index, and each index from 0 to
// it appears exactly once), as the cameras write them; otherwise in file
// order, because some software writes zeros or repeats there. Empty when
// there are no chunks.
std::vector<uint8_t> join_flir_chunks(std::span<const FlirChunk> chunks);

}  // namespace quarn
