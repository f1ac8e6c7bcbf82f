/*
 * Collects the EXIF fields and the XMP packet found in a JPEG's leading segments into one value
 * that owns its packet bytes.
 */
#include "flir_sdk/jpeg_metadata.h"

#include "format_core/exif_ifd.h"
#include "format_core/format_error.h"
#include "format_core/jpeg_segments.h"
#include "format_core/xmp_packet.h"

namespace flir_sdk {

JpegMetadata JpegMetadata::from_file(std::span<const uint8_t> file_bytes) {
  JpegMetadata metadata;
  const quarn::ByteView file(file_bytes);
  if (!quarn::looks_like_jpeg(file)) return metadata;
  std::vector<quarn::JpegSegment> segments;
  try {
    // Up to SOS only, as the engine reads the file: the metadata comes first.
    segments = quarn::scan_jpeg_segments(file);
  } catch (const quarn::FormatError&) {
    // Nothing has been filled in yet, so the caller gets the same empty result as for another file
    // type.
    return metadata;
  }
  // EXIF and XMP are looked up separately, so a file without EXIF still gives its packet.
  if (const auto tiff = quarn::first_exif_tiff_block(segments))
    metadata.exif = quarn::read_exif_fields(*tiff);
  if (const auto packet = quarn::first_xmp_packet(segments)) {
    const auto bytes = packet->bytes();
    metadata.xmp.assign(bytes.begin(), bytes.end());
  }
  return metadata;
}

}  // namespace flir_sdk
