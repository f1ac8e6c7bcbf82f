// The entries of an EXIF block's main, EXIF and GPS directories, decoded into
// plain values, so that a writer can carry them into another file without
// knowing the source's byte order or layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format_core/byte_view.h"

namespace quarn {

// One entry of a directory. Exactly one of the value lists is filled, by
// type: bytes for BYTE, ASCII and UNDEFINED (ASCII without its trailing
// NULs), integers for SHORT and LONG, rationals (numerator / denominator)
// for RATIONAL and SRATIONAL. A value cut off by the end of the block keeps
// the whole elements that are there.
struct ExifField {
  uint16_t tag = 0;
  uint16_t type = 0;
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> integers;
  std::vector<double> rationals;

  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

struct ExifFields {
  std::vector<ExifField> image;  // IFD0
  std::vector<ExifField> exif;   // the EXIF directory IFD0 points to
  std::vector<ExifField> gps;    // the GPS directory IFD0 points to

  bool empty() const { return image.empty() && exif.empty() && gps.empty(); }
};

// The field with `tag` in `fields`, or null.
const ExifField* find_exif_field(const std::vector<ExifField>& fields, uint16_t tag) noexcept;

// Reads the three directories of the TIFF block `tiff` (exif_ifd.h). Never
// throws on malformed data: a directory cut off keeps the entries before the
// damage; entries of other types, without a value (an empty text) or with
// a rational of zero denominator are left out. At most 512 entries a
// directory and 64 KiB a value are read.
ExifFields read_exif_fields(ByteView tiff);

}  // namespace quarn
