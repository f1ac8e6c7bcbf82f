#include "sequence/frame_index.h"

#include <algorithm>
#include <optional>

#include "container/fff_block.h"
#include "container/fff_reader.h"
#include "core/engine_error.h"

namespace quarn {

namespace {

constexpr uint64_t kMaxMissingPadding = 16;

// How many bytes of zero padding the block lacks at the end of `rest`, when
// that is all it lacks: only raw-data records run past the end, by a few
// bytes, and what the file holds of each ends with the JPEG-LS end-of-image
// marker followed by zeros. Nothing otherwise.
std::optional<uint64_t> missing_padding(ByteView rest, uint64_t content_end) {
  const uint64_t missing = content_end - rest.size();
  if (missing > kMaxMissingPadding) return std::nullopt;
  for (const FffRecordPlace& place : fff_record_places(rest)) {
    if (place.offset + place.length <= rest.size()) continue;
    if (place.type != fff_type::raw_data || place.offset >= rest.size()) return std::nullopt;
    const auto held = rest.sub_view_from(place.offset).bytes();
    size_t end = held.size();
    while (end > 0 && held[end - 1] == 0) --end;
    if (end < 2 || held[end - 2] != 0xFF || held[end - 1] != 0xD9) return std::nullopt;
  }
  return missing;
}

}  // namespace

std::vector<FrameLocation> index_fff_frames(ByteView file) {
  std::vector<FrameLocation> frames;
  uint64_t offset = 0;
  while (offset < file.size()) {
    const ByteView rest = file.sub_view_from(offset);
    if (!looks_like_fff(rest)) break;
    FffExtent extent;
    try {
      extent = fff_block_extent(rest);
    } catch (const EngineError&) {
      break;
    }
    // Every block holds at least its header, so the walk always moves on.
    if (extent.content_end < kFffHeaderSize) break;
    uint64_t padding = 0;
    if (extent.content_end > rest.size()) {
      const auto missing = missing_padding(rest, extent.content_end);
      if (!missing) break;
      padding = *missing;
    }
    const uint64_t length = std::min(extent.length, rest.size());
    frames.push_back({offset, length, padding});
    offset += length;
  }
  return frames;
}

}  // namespace quarn
