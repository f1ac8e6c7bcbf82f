#include "container/exif_summary.h"

#include <algorithm>

namespace quarn {

namespace {

constexpr uint8_t kExifMagic[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint8_t kLittleEndianTiff[] = {'I', 'I'};
constexpr uint16_t kTagSoftware = 0x0131;
constexpr uint16_t kTagExifIfd = 0x8769;
constexpr uint16_t kTagFocalLength = 0x920A;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeRational = 5;
constexpr uint16_t kMaxEntries = 512;

struct IfdEntry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  uint32_t value_or_offset;
  uint64_t value_at;  // offset of the 4-byte value field inside the TIFF block
};

template <typename Visit>
void for_each_entry(ByteView tiff, uint32_t ifd_offset, Visit&& visit) {
  const uint16_t count = std::min(tiff.u16_at(ifd_offset), kMaxEntries);
  for (uint16_t k = 0; k < count; ++k) {
    const uint64_t at = uint64_t{ifd_offset} + 2 + 12u * k;
    visit(IfdEntry{tiff.u16_at(at), tiff.u16_at(at + 2), tiff.u32_at(at + 4), tiff.u32_at(at + 8), at + 8});
  }
}

std::string ascii_value(ByteView tiff, const IfdEntry& entry) {
  const uint64_t at = entry.count <= 4 ? entry.value_at : entry.value_or_offset;
  const ByteView field = tiff.sub_view_from(at);
  return field.text_at(0, std::min<uint64_t>(entry.count, field.size()));
}

void read_summary(ByteView tiff, ExifSummary& summary) {
  tiff = tiff.with_order(tiff.starts_with(kLittleEndianTiff) ? ByteOrder::little : ByteOrder::big);
  uint32_t exif_ifd = 0;
  for_each_entry(tiff, tiff.u32_at(4), [&](const IfdEntry& entry) {
    if (entry.tag == kTagSoftware && entry.type == kTypeAscii) summary.software = ascii_value(tiff, entry);
    if (entry.tag == kTagExifIfd) exif_ifd = entry.value_or_offset;
  });
  if (exif_ifd == 0) return;
  for_each_entry(tiff, exif_ifd, [&](const IfdEntry& entry) {
    if (entry.tag != kTagFocalLength || entry.type != kTypeRational) return;
    const uint32_t numerator = tiff.u32_at(entry.value_or_offset);
    const uint32_t denominator = tiff.u32_at(uint64_t{entry.value_or_offset} + 4);
    if (denominator != 0) summary.focal_length_mm = static_cast<double>(numerator) / denominator;
  });
}

}  // namespace

ExifSummary read_exif_summary(const std::vector<JpegSegment>& segments) noexcept {
  ExifSummary summary;
  for (const JpegSegment& segment : segments) {
    if (segment.marker != jpeg_marker::app1 || !segment.payload.starts_with(kExifMagic)) continue;
    try {
      read_summary(segment.payload.sub_view_from(sizeof kExifMagic), summary);
    } catch (const FormatError&) {
      // keep what was read before the damage
    }
    break;
  }
  return summary;
}

}  // namespace quarn
