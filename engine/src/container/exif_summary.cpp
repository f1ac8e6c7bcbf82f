/*
 * Collects the writing software and the focal length from the first EXIF block of a JPEG. The
 * first directory yields the software text and the offset of the Exif directory, which a second
 * walk then searches for the focal length. Both walks fill one summary through a reference, so a
 * format error part way keeps the values already stored.
 */
#include "container/exif_summary.h"

#include "format_core/exif_ifd.h"

namespace quarn {

namespace {

constexpr uint16_t kMaxEntries = 512;

void read_summary(ByteView tiff, ExifSummary& summary) {
  uint32_t exif_ifd = 0;
  for_each_ifd_entry(tiff, first_ifd_offset(tiff), kMaxEntries, [&](const IfdEntry& entry) {
    if (entry.tag == exif_tag::software && entry.type == exif_type::ascii) {
      const ByteView text = ifd_value_bytes(tiff, entry, 1);
      summary.software = text.text_at(0, text.size());
    }
    if (entry.tag == exif_tag::exif_ifd) exif_ifd = entry.value_or_offset;
    return true;
  });
  // Zero means the first directory had no pointer to follow; offset 0 is the TIFF header and
  // cannot be a directory.
  if (exif_ifd == 0) return;
  for_each_ifd_entry(tiff, exif_ifd, kMaxEntries, [&](const IfdEntry& entry) {
    if (entry.tag != exif_tag::focal_length || entry.type != exif_type::rational) return true;
    const ByteView rational = ifd_value_bytes(tiff, entry, 8);
    const uint32_t numerator = rational.u32_at(0);
    const uint32_t denominator = rational.u32_at(4);
    // A rational of 1800/100 gives 18.0 mm. A zero denominator is skipped, which leaves the focal
    // length as it was, 0.0 by default.
    if (denominator != 0) summary.focal_length_mm = static_cast<double>(numerator) / denominator;
    return true;
  });
}

}  // namespace

ExifSummary read_exif_summary(const std::vector<JpegSegment>& segments) noexcept {
  ExifSummary summary;
  const std::optional<ByteView> tiff = first_exif_tiff_block(segments);
  if (!tiff) return summary;
  try {
    read_summary(*tiff, summary);
  } catch (const FormatError&) {
    // keep what was read before the damage
  }
  return summary;
}

}  // namespace quarn
