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
constexpr std::uint16_t RAW_DATA_RECORD = 1;
constexpr std::uint64_t MAX_MISSING_PADDING = 16;

// True when all a cut-off block lacks is zero padding after the end marker
// of a JPEG-LS raw stream (the last frame of some .csq recordings): only
// raw-data records run past the end, by a few bytes, and what the file holds
// of each ends with FF D9 and zeros.
bool lacks_only_padding(const ByteView& block, const std::vector<FffDirectoryEntry>& entries,
                        std::uint64_t content_end) {
  if (content_end - block.size() > MAX_MISSING_PADDING) return false;
  for (const FffDirectoryEntry& entry : entries) {
    if (entry.type == 0 || std::uint64_t{entry.offset} + entry.length <= block.size()) continue;
    if (entry.type != RAW_DATA_RECORD || entry.offset >= block.size()) return false;
    std::uint64_t end = block.size();
    while (end > entry.offset && block.u8(end - 1) == 0) --end;
    if (end < std::uint64_t{entry.offset} + 2 || block.u8(end - 2) != 0xFF || block.u8(end - 1) != 0xD9)
      return false;
  }
  return true;
}

// Length of the block that starts `block`, or 0 when it cannot be told or
// the block is cut off (a record it lists lies past the end of the file,
// beyond missing padding).
std::uint64_t block_length(const ByteView& block) {
  if (block.size() < FFF_HEADER_SIZE) return 0;
  const ByteOrder order = _detect_fff_byte_order(block);
  const std::uint64_t directory_offset = block.u32(DIRECTORY_OFFSET_OFFSET, order);
  const std::uint64_t directory_size = ENTRY_SIZE * block.u32(ENTRY_COUNT_OFFSET, order);
  if (!block.contains(directory_offset, directory_size)) return 0;
  std::uint64_t content_end = directory_offset + directory_size;
  const std::vector<FffDirectoryEntry> entries = _parse_fff_directory(block.bytes());
  for (const FffDirectoryEntry& entry : entries) {
    if (entry.type != 0) content_end = std::max(content_end, std::uint64_t{entry.offset} + entry.length);
  }
  if (content_end > block.size() && !lacks_only_padding(block, entries, content_end)) return 0;
  // The stated length may promise padding the file lacks at its very end.
  const std::uint64_t stated = block.u32(TOTAL_LENGTH_OFFSET, order);
  return stated >= content_end ? stated : content_end;
}

}  // namespace

std::uint64_t fff_block_size(std::span<const std::uint8_t> bytes) noexcept {
  try {
    const ByteView block(bytes);
    return block.starts_with(_FFF_MAGIC) ? block_length(block) : 0;
  } catch (...) {
    return 0;
  }
}

std::size_t count_fff_frames(std::span<const std::uint8_t> file_bytes) noexcept {
  try {
    const ByteView file(file_bytes);
    if (file.size() >= 2 && file.u8(0) == JPEG_MARKER_PREFIX && file.u8(1) == JPEG_MARKER_SOI) return 1;
    std::size_t frames = 0;
    std::uint64_t start = 0;
    while (start < file.size()) {
      const ByteView block = file.slice(start, file.size());
      if (!block.starts_with(_FFF_MAGIC)) break;
      const std::uint64_t length = block_length(block);
      // A block always holds at least its header; anything shorter is damage.
      if (length < FFF_HEADER_SIZE) break;
      ++frames;
      start += length;
    }
    return frames;
  } catch (...) {
    return 0;
  }
}

}  // namespace fff_parser
