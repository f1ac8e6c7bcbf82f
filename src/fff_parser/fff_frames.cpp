#include "fff_parser/fff_frames.h"

#include <algorithm>

#include "fff_parser/byte_view.h"
#include "fff_parser/fff_constants.h"
#include "fff_parser/fff_directory.h"

namespace fff_parser {
namespace {

constexpr std::uint64_t DIRECTORY_OFFSET_OFFSET = 24;
constexpr std::uint64_t ENTRY_COUNT_OFFSET = 28;
constexpr std::uint64_t TOTAL_LENGTH_OFFSET = 0x34;
constexpr std::uint64_t ENTRY_SIZE = 32;

// Length of the block that starts `block`, or 0 when it cannot be told.
std::uint64_t block_length(const ByteView& block) {
  if (block.size() < FFF_HEADER_SIZE) return 0;
  const ByteOrder order = _detect_fff_byte_order(block);
  const std::uint64_t directory_offset = block.u32(DIRECTORY_OFFSET_OFFSET, order);
  const std::uint64_t directory_size = ENTRY_SIZE * block.u32(ENTRY_COUNT_OFFSET, order);
  if (!block.contains(directory_offset, directory_size)) return 0;
  const std::uint64_t directory_end = directory_offset + directory_size;
  const std::uint64_t stated = block.u32(TOTAL_LENGTH_OFFSET, order);
  if (stated != 0 && stated >= directory_end) return stated;
  std::uint64_t end = directory_end;
  for (const FffDirectoryEntry& entry : _parse_fff_directory(block.bytes())) {
    if (entry.type != 0) end = std::max(end, std::uint64_t{entry.offset} + entry.length);
  }
  return end;
}

}  // namespace

std::size_t count_fff_frames(std::span<const std::uint8_t> file_bytes) noexcept {
  try {
    const ByteView file(file_bytes);
    if (file.size() >= 2 && file.u8(0) == JPEG_MARKER_PREFIX && file.u8(1) == JPEG_MARKER_SOI) return 1;
    std::size_t frames = 0;
    std::uint64_t start = 0;
    while (start < file.size()) {
      const ByteView block = file.slice(start, file.size());
      if (!block.starts_with(_FFF_MAGIC)) break;
      ++frames;
      const std::uint64_t length = block_length(block);
      // A block always holds at least its header; anything shorter is damage.
      if (length < FFF_HEADER_SIZE) break;
      start += length;
    }
    return frames;
  } catch (...) {
    return 0;
  }
}

}  // namespace fff_parser
