#include "fff_parser/fff_frames.h"

#include <algorithm>

#include "fff_parser/fff_constants.h"
#include "fff_parser/fff_directory.h"
#include "format_core/fff_directory.h"

namespace fff_parser {
namespace {

constexpr std::uint16_t RAW_DATA_RECORD = quarn::fff_type::raw_data;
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
    while (end > entry.offset && block.u8_at(end - 1) == 0) --end;
    if (end < std::uint64_t{entry.offset} + 2 || block.u8_at(end - 2) != 0xFF || block.u8_at(end - 1) != 0xD9)
      return false;
  }
  return true;
}

// Length of the block that starts `block`, or 0 when it cannot be told or
// the block is cut off (a record it lists lies past the end of the file,
// beyond missing padding).
std::uint64_t block_length(const ByteView& bytes) {
  if (bytes.size() < FFF_HEADER_SIZE) return 0;
  const ByteView block = bytes.with_order(_detect_fff_byte_order(bytes));
  const quarn::FffDirectoryPlace place = quarn::fff_directory_place_in(block);
  if (!block.contains(place.offset, place.size)) return 0;
  const quarn::FffExtent extent =
      quarn::fff_extent_in(block, place, block.sub_view(place.offset, place.size));
  if (extent.content_end > block.size() &&
      !lacks_only_padding(block, _parse_fff_directory(block.bytes()), extent.content_end))
    return 0;
  // The stated length may promise padding the file lacks at its very end.
  return extent.length;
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
    if (file.size() >= 2 && file.u8_at(0) == JPEG_MARKER_PREFIX && file.u8_at(1) == JPEG_MARKER_SOI) return 1;
    std::size_t frames = 0;
    std::uint64_t start = 0;
    while (start < file.size()) {
      const ByteView block = file.clipped(start, file.size());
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
