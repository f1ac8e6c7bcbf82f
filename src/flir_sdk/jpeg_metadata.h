#pragma once
// The EXIF fields and the XMP packet of a radiometric JPEG's own segments
// (not those of the photo inside its FFF block): what the camera or the
// drone wrote about the picture, to carry into files made from it.
#include <cstdint>
#include <span>
#include <vector>

#include "format_core/exif_fields.h"

namespace flir_sdk {

struct JpegMetadata {
  quarn::ExifFields exif;
  std::vector<uint8_t> xmp;  // the packet byte for byte; empty when there is none

  // Of the segments before the picture data; nothing for another file or a
  // damaged segment structure. Never throws on malformed data.
  static JpegMetadata from_file(std::span<const uint8_t> file_bytes);
};

}  // namespace flir_sdk
