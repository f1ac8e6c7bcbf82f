/*
 * Rebuilds the FFF block that a JPEG carries split over several APP1 segments. Matching segments
 * become chunks that only view the payload bytes, are ordered by index when the indexes can be
 * relied on, and are then copied into one buffer.
 */
#include "container/flir_app1.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr uint8_t kFlirMagic[] = {'F', 'L', 'I', 'R', 0};
constexpr uint64_t kChunkHeaderSize = 8;  // magic, version, index, last index

struct Chunk {
  uint8_t index;
  uint8_t last_index;
  ByteView data;
};

bool indexes_consistent(const std::vector<Chunk>& chunks) {
  // Needs at least one chunk, which the caller makes sure of. The last index counts from zero, so
  // 2 means three chunks; widening first lets 255 give 256.
  const size_t count = size_t{chunks.front().last_index} + 1;
  if (chunks.size() != count) return false;
  std::vector<bool> seen(count, false);
  for (const Chunk& chunk : chunks) {
    // The range test guards the lookup in `seen`. With exactly `count` chunks, all in range and
    // none repeated, there can be no gap.
    if (chunk.last_index != chunks.front().last_index || chunk.index >= count || seen[chunk.index])
      return false;
    seen[chunk.index] = true;
  }
  return true;
}

}  // namespace

bool is_flir_app1(const JpegSegment& segment) noexcept {
  // The size test also guarantees that join_flir_app1 can read the index bytes at 6 and 7.
  return segment.marker == jpeg_marker::app1 && segment.payload.size() >= kChunkHeaderSize &&
         segment.payload.starts_with(kFlirMagic);
}

std::vector<uint8_t> join_flir_app1(const std::vector<JpegSegment>& segments) {
  std::vector<Chunk> chunks;
  for (const JpegSegment& segment : segments) {
    if (!is_flir_app1(segment)) continue;
    chunks.push_back({segment.payload.u8_at(6), segment.payload.u8_at(7),
                      segment.payload.sub_view_from(kChunkHeaderSize)});
  }
  if (chunks.empty()) return {};
  if (indexes_consistent(chunks)) {
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const Chunk& a, const Chunk& b) { return a.index < b.index; });
  }
  // One allocation: growing chunk by chunk copies the block over and over.
  size_t total = 0;
  for (const Chunk& chunk : chunks) total += chunk.data.size();
  std::vector<uint8_t> joined;
  joined.reserve(total);
  for (const Chunk& chunk : chunks)
    joined.insert(joined.end(), chunk.data.bytes().begin(), chunk.data.bytes().end());
  return joined;
}

}  // namespace quarn
