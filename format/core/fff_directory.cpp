/*
 * Recognises FFF and AFF blocks, reads their record directory and works out how far a block
 * extends. The byte order comes first, from fff_version_order, because the other header reads rely
 * on the order of the view they are given. The directory's place then tells which bytes to pass on
 * for the entries and the extent.
 */
#include "format_core/fff_directory.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr uint8_t kFffMagic[] = {'F', 'F', 'F', 0};
constexpr uint8_t kAffMagic[] = {'A', 'F', 'F', 0};
constexpr uint64_t kVersionOffset = 0x14;
constexpr uint64_t kDirectoryOffsetOffset = 0x18;
constexpr uint64_t kEntryCountOffset = 0x1C;
constexpr uint64_t kTotalLengthOffset = 0x34;

// The range also tells the byte orders apart: 100 read the wrong way round is 0x64000000, far
// outside it.
bool plausible_version(uint32_t version) noexcept {
  return version >= 100 && version < 200;
}

}  // namespace

bool looks_like_fff(ByteView bytes) noexcept {
  return bytes.starts_with(kFffMagic);
}

bool looks_like_aff(ByteView bytes) noexcept {
  return bytes.starts_with(kAffMagic);
}

std::optional<ByteOrder> fff_version_order(ByteView block) {
  if (plausible_version(block.with_order(ByteOrder::big).u32_at(kVersionOffset))) return ByteOrder::big;
  if (plausible_version(block.with_order(ByteOrder::little).u32_at(kVersionOffset))) return ByteOrder::little;
  return std::nullopt;
}

FffDirectoryEntry read_fff_directory_entry(ByteView entry) {
  return {entry.u16_at(0x00), entry.u16_at(0x02), entry.u32_at(0x04), entry.u32_at(0x08), entry.u32_at(0x0C),
          entry.u32_at(0x10), entry.u32_at(0x14), entry.u32_at(0x18), entry.u32_at(0x1C)};
}

FffDirectoryPlace fff_directory_place_in(ByteView header) {
  return {header.u32_at(kDirectoryOffsetOffset),
          checked_byte_count(header.u32_at(kEntryCountOffset), kFffDirectoryEntrySize)};
}

std::vector<FffDirectoryEntry> read_fff_directory(ByteView directory) {
  std::vector<FffDirectoryEntry> entries;
  entries.reserve(directory.size() / kFffDirectoryEntrySize);
  for_each_fff_directory_entry(directory, [&](const FffDirectoryEntry& entry) { entries.push_back(entry); });
  return entries;
}

FffExtent fff_extent_in(ByteView header, FffDirectoryPlace place, ByteView directory) {
  FffExtent extent;
  // Starting from the directory's end keeps a block without records from ending before its own
  // directory.
  extent.content_end = place.offset + place.size;
  for_each_fff_directory_entry(directory, [&](const FffDirectoryEntry& entry) {
    // Entries of type 0 do not count. The offset is widened first because two 32-bit values can
    // add up past 2^32.
    if (entry.type != 0)
      extent.content_end = std::max(extent.content_end, uint64_t{entry.offset} + entry.length);
  });
  const uint32_t stated = header.u32_at(kTotalLengthOffset);
  // The stated length can only extend the block: with content ending at 1000, 1200 is taken but
  // 900 gives 1000.
  extent.length = stated >= extent.content_end ? stated : extent.content_end;
  return extent;
}

}  // namespace quarn
