/*
 * Finds the TIFF block within a JPEG's Exif segment and the bytes of a directory entry's value.
 * The byte order is settled once from the block's first two bytes and travels with the returned
 * view.
 */
#include "format_core/exif_ifd.h"

namespace quarn {

namespace {

constexpr uint8_t kExifMagic[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint8_t kLittleEndianTiff[] = {'I', 'I'};

}  // namespace

std::optional<ByteView> exif_tiff_block(const JpegSegment& segment) noexcept {
  if (segment.marker != jpeg_marker::app1 || !segment.payload.starts_with(kExifMagic)) return std::nullopt;
  const ByteView tiff = segment.payload.clipped(sizeof kExifMagic, segment.payload.size());
  // Whatever does not start with "II" is read as big-endian.
  return tiff.with_order(tiff.starts_with(kLittleEndianTiff) ? ByteOrder::little : ByteOrder::big);
}

std::optional<ByteView> first_exif_tiff_block(const std::vector<JpegSegment>& segments) noexcept {
  for (const JpegSegment& segment : segments) {
    if (auto tiff = exif_tiff_block(segment)) return tiff;
  }
  return std::nullopt;
}

uint32_t first_ifd_offset(ByteView tiff) {
  return tiff.u32_at(4);
}

ByteView ifd_value_bytes(ByteView tiff, const IfdEntry& entry, uint64_t element_size) {
  const uint64_t size = uint64_t{entry.count} * element_size;  // below 2^35: no overflow
  // Values of up to 4 bytes sit in the entry itself: two short integers are read at value_at,
  // three (6 bytes) at the stored offset.
  const uint64_t at = size <= 4 ? entry.value_at : entry.value_or_offset;
  return tiff.clipped(at, at + size);
}

}  // namespace quarn
