/*
 * Gathers the pieces of a block that a JPEG carries in APP1 segments and joins them into one
 * buffer. Chunks only view the scanned bytes, which must outlive them until the join copies the
 * payloads.
 */
#include "format_core/flir_app1.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr uint8_t kFlirMagic[] = {'F', 'L', 'I', 'R', 0};

// Needs a non-empty list, as front() is read unchecked.
bool indexes_consistent(std::span<const FlirChunk> chunks) {
  const size_t count = size_t{chunks.front().last_index} + 1;
  if (chunks.size() != count) return false;
  std::vector<bool> seen(count, false);
  for (const FlirChunk& chunk : chunks) {
    // With exactly count chunks, no index out of range and none repeated, none can be missing: 0,
    // 2, 2 with last index 2 fails at the second 2.
    if (chunk.last_index != chunks.front().last_index || chunk.index >= count || seen[chunk.index])
      return false;
    seen[chunk.index] = true;
  }
  return true;
}

}  // namespace

bool is_flir_app1(const JpegSegment& segment) noexcept {
  // More than 8 bytes keeps the header reads at 6 and 7 in range.
  return segment.marker == jpeg_marker::app1 && segment.payload.size() > kFlirChunkHeaderSize &&
         segment.payload.starts_with(kFlirMagic);
}

std::vector<FlirChunk> flir_chunks_of(const std::vector<JpegSegment>& segments) {
  std::vector<FlirChunk> chunks;
  for (const JpegSegment& segment : segments) {
    if (!is_flir_app1(segment)) continue;
    chunks.push_back({segment.payload.u8_at(6), segment.payload.u8_at(7),
                      segment.payload.sub_view_from(kFlirChunkHeaderSize)});
  }
  return chunks;
}

std::vector<uint8_t> join_flir_chunks(std::span<const FlirChunk> chunks) {
  if (chunks.empty()) return {};
  // Sorting this copy moves views, not payload bytes, and leaves the caller's order alone.
  std::vector<FlirChunk> ordered(chunks.begin(), chunks.end());
  if (indexes_consistent(ordered)) {
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const FlirChunk& a, const FlirChunk& b) { return a.index < b.index; });
  }
  // One allocation: growing chunk by chunk copies the block over and over.
  size_t total = 0;
  for (const FlirChunk& chunk : ordered) total += chunk.payload.size();
  std::vector<uint8_t> joined;
  joined.reserve(total);
  for (const FlirChunk& chunk : ordered)
    joined.insert(joined.end(), chunk.payload.bytes().begin(), chunk.payload.bytes().end());
  return joined;
}

}  // namespace quarn
