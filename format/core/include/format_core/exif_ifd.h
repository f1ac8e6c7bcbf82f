// EXIF data: an APP1 segment holding "Exif\0\0" and a TIFF block, whose image
// file directories (IFDs) are lists of 12-byte entries (tag, type, count,
// value or offset). Offsets count from the start of the TIFF block.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "format_core/jpeg_segments.h"

namespace quarn {

namespace exif_tag {
inline constexpr uint16_t make = 0x010F;
inline constexpr uint16_t model = 0x0110;
inline constexpr uint16_t software = 0x0131;
inline constexpr uint16_t exif_ifd = 0x8769;
inline constexpr uint16_t gps_ifd = 0x8825;
inline constexpr uint16_t date_time_original = 0x9003;
inline constexpr uint16_t offset_time_original = 0x9011;
inline constexpr uint16_t focal_length = 0x920A;
inline constexpr uint16_t sub_sec_time_original = 0x9291;
inline constexpr uint16_t focal_plane_x_resolution = 0xA20E;
inline constexpr uint16_t focal_plane_y_resolution = 0xA20F;
inline constexpr uint16_t focal_plane_resolution_unit = 0xA210;
}  // namespace exif_tag

// GPS IFD tags used by name.
namespace gps_tag {
inline constexpr uint16_t latitude_ref = 1;
inline constexpr uint16_t latitude = 2;
inline constexpr uint16_t longitude_ref = 3;
inline constexpr uint16_t longitude = 4;
inline constexpr uint16_t altitude_ref = 5;
inline constexpr uint16_t altitude = 6;
}  // namespace gps_tag

namespace exif_type {
inline constexpr uint16_t byte = 1;
inline constexpr uint16_t ascii = 2;
inline constexpr uint16_t short_integer = 3;
inline constexpr uint16_t long_integer = 4;
inline constexpr uint16_t rational = 5;
inline constexpr uint16_t undefined = 7;
inline constexpr uint16_t signed_rational = 10;
}  // namespace exif_type

struct IfdEntry {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint32_t count = 0;
  uint32_t value_or_offset = 0;
  uint64_t value_at = 0;  // of the 4-byte value field inside the TIFF block
};

// The TIFF block of an EXIF APP1 segment, in the byte order its header names
// ("II" little-endian, anything else big-endian); none for another segment.
std::optional<ByteView> exif_tiff_block(const JpegSegment& segment) noexcept;
// The same for the first EXIF APP1 segment among `segments`.
std::optional<ByteView> first_exif_tiff_block(const std::vector<JpegSegment>& segments) noexcept;

// Offset of IFD0, from the TIFF header. Throws ByteRangeError when cut off.
uint32_t first_ifd_offset(ByteView tiff);

// Calls visit(entry) for the first `max_entries` entries of the IFD at
// `ifd_offset`, in order, until visit returns false. Throws ByteRangeError
// when the count or an entry lies outside the block.
template <typename Visit>
void for_each_ifd_entry(ByteView tiff, uint64_t ifd_offset, uint16_t max_entries, Visit&& visit) {
  const uint16_t count = tiff.u16_at(ifd_offset) < max_entries ? tiff.u16_at(ifd_offset) : max_entries;
  for (uint16_t k = 0; k < count; ++k) {
    const uint64_t at = ifd_offset + 2 + 12 * uint64_t{k};
    const IfdEntry entry{tiff.u16_at(at), tiff.u16_at(at + 2), tiff.u32_at(at + 4), tiff.u32_at(at + 8),
                         at + 8};
    if (!visit(entry)) return;
  }
}

// The bytes of an entry's value of `element_size`-byte elements: in the entry
// itself when they fit in 4 bytes, else at its offset; cut short at the end
// of the block.
ByteView ifd_value_bytes(ByteView tiff, const IfdEntry& entry, uint64_t element_size);

}  // namespace quarn
