// The FFF block's 64-byte header and its record directory. The header and
// the directory share one byte order, told by the format version; each
// record has its own, which its codec finds. Offsets count from the start of
// the block.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "format_core/byte_view.h"

namespace quarn {

inline constexpr uint64_t kFffHeaderSize = 64;
inline constexpr uint64_t kFffDirectoryEntrySize = 32;

// Record types of the FFF directory known by name.
namespace fff_type {
inline constexpr uint16_t raw_data = 0x01;
inline constexpr uint16_t embedded_image = 0x0E;
inline constexpr uint16_t camera_info = 0x20;
inline constexpr uint16_t measurement_info = 0x21;
inline constexpr uint16_t palette_info = 0x22;
inline constexpr uint16_t text_info = 0x23;
inline constexpr uint16_t voice_annotation = 0x24;
inline constexpr uint16_t picture_in_picture = 0x2A;
inline constexpr uint16_t gps_info = 0x2B;
inline constexpr uint16_t meter_link = 0x2C;
inline constexpr uint16_t parameter_info = 0x2E;
}  // namespace fff_type

// "FFF\0" at the start; "AFF\0" for the old Agema variant.
bool looks_like_fff(ByteView bytes) noexcept;
bool looks_like_aff(ByteView bytes) noexcept;

// The order in which the format version at 0x14 reads 100..199, big-endian
// tried first; none when it reads so neither way. Throws ByteRangeError when
// the block is too short to hold the version.
std::optional<ByteOrder> fff_version_order(ByteView block);

// One 32-byte directory entry. A type of 0 marks a free entry.
struct FffDirectoryEntry {
  uint16_t type = 0;
  uint16_t subtype = 0;
  uint32_t version = 0;
  uint32_t index_id = 0;
  uint32_t offset = 0;
  uint32_t length = 0;
  uint32_t parent = 0;
  uint32_t object_number = 0;
  uint32_t checksum = 0;
};

// The entry at the start of `entry`, read in the view's order.
FffDirectoryEntry read_fff_directory_entry(ByteView entry);

// Where the directory lies, read from a header in its order: the offset at
// 0x18 and 32 bytes for each of the entries counted at 0x1C.
struct FffDirectoryPlace {
  uint64_t offset = 0;
  uint64_t size = 0;
};
FffDirectoryPlace fff_directory_place_in(ByteView header);

// Calls visit(entry) for every whole entry of `directory`, in order.
template <typename Visit>
void for_each_fff_directory_entry(ByteView directory, Visit&& visit) {
  for (uint64_t at = 0; directory.contains(at, kFffDirectoryEntrySize); at += kFffDirectoryEntrySize)
    visit(read_fff_directory_entry(directory.sub_view(at, kFffDirectoryEntrySize)));
}
std::vector<FffDirectoryEntry> read_fff_directory(ByteView directory);

// Where a block ends, from its header and directory alone:
// - content_end: the end of the directory or of the farthest used record;
// - length: the header's total-length field (0x34) when it is not before
//   content_end, otherwise content_end.
struct FffExtent {
  uint64_t content_end = 0;
  uint64_t length = 0;
};
FffExtent fff_extent_in(ByteView header, FffDirectoryPlace place, ByteView directory);

}  // namespace quarn
