#include "fff_parser/flir_segments.h"

#include <algorithm>

#include "fff_parser/byte_view.h"
#include "fff_parser/fff_constants.h"

namespace fff_parser {
namespace {

// Content offsets of a FLIR APP1 segment (the bytes after the length field).
constexpr std::uint64_t CHUNK_INDEX_OFFSET = 6;
constexpr std::uint64_t CHUNK_PAYLOAD_OFFSET = 8;

bool is_flir_segment(const ByteView& content) {
  return content.size() > CHUNK_PAYLOAD_OFFSET && content.starts_with(_FLIR_PREFIX);
}

// Moves past entropy-coded data to the next marker that is not a stuffed zero.
std::uint64_t skip_entropy_coded_data(const ByteView& data, std::uint64_t p) {
  while (p + 1 < data.size() && !(data.u8(p) == JPEG_MARKER_PREFIX && data.u8(p + 1) != 0x00)) ++p;
  return p;
}

}  // namespace

std::vector<FlirChunk> _extract_flir_app1_chunks(std::span<const std::uint8_t> bytes) {
  const ByteView data(bytes);
  const std::uint64_t n = data.size();
  std::vector<FlirChunk> chunks;
  std::uint64_t p = 0;
  while (p + 1 < n) {
    if (data.u8(p) != JPEG_MARKER_PREFIX) {
      ++p;
      continue;
    }
    const std::uint8_t marker = data.u8(p + 1);
    if (marker == JPEG_MARKER_PREFIX || marker == 0x00) {
      ++p;
      continue;
    }
    if (is_no_length_marker(marker)) {
      p += 2;
      continue;
    }
    if (p + 3 >= n) break;
    // The length counts its own two bytes but not the marker.
    const std::uint64_t length = data.u16(p + 2, ByteOrder::BIG);
    if (marker == JPEG_MARKER_APP1) {
      const ByteView content = data.slice(p + 4, p + 2 + length);
      if (is_flir_segment(content)) {
        chunks.push_back(
            {content.u8(CHUNK_INDEX_OFFSET), content.slice(CHUNK_PAYLOAD_OFFSET, content.size()).bytes()});
      }
    }
    p += 2 + length;
    if (marker == JPEG_MARKER_SOS) p = skip_entropy_coded_data(data, p);
  }
  return chunks;
}

std::optional<std::vector<std::uint8_t>> _reassemble_fff(std::span<const FlirChunk> chunks) {
  if (chunks.empty()) return std::nullopt;
  std::vector<FlirChunk> ordered(chunks.begin(), chunks.end());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const FlirChunk& a, const FlirChunk& b) { return a.index < b.index; });
  std::vector<std::uint8_t> block;
  for (const FlirChunk& chunk : ordered)
    block.insert(block.end(), chunk.payload.begin(), chunk.payload.end());
  const ByteView view(block);
  if (view.size() < FFF_HEADER_SIZE || !view.starts_with(_FFF_MAGIC)) return std::nullopt;
  return block;
}

}  // namespace fff_parser
