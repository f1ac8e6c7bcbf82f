#pragma once
// What a file made from a thermal image carries of its source: camera make
// and model, when it was taken, the lens's focal length and focal plane
// resolution, the position, and the XMP packet. Taken from the source's own
// EXIF and XMP where it has them (a radiometric JPEG), else from what the
// engine reads from the FFF records (camera model, time, focal length, the
// GPS record when it is valid).
#include <cstdint>
#include <optional>
#include <vector>

#include "flir_sdk/thermal_image.h"
#include "format_core/exif_fields.h"

namespace outputs {

struct TiffMetadata {
  std::vector<quarn::ExifField> image;  // main directory: Make, Model
  std::vector<quarn::ExifField> exif;   // DateTimeOriginal, FocalLength, focal plane, ...
  std::vector<quarn::ExifField> gps;    // every GPS field of the source
  std::vector<uint8_t> xmp;
};

// Never throws for a section the image lacks; a failing engine read of one
// leaves that part out.
TiffMetadata tiff_metadata(flir_sdk::ThermalImage& image);

// Where an image was taken, in WGS 84 degrees (negative south and west) and
// metres above sea level.
struct GeoPosition {
  double latitude = 0.0;
  double longitude = 0.0;
  std::optional<double> altitude;
};

// The image's GPS fields: the source's own GPS directory when it holds a
// position, else the FFF GPS record's when the camera marked it valid, else
// whatever the source's directory holds (maybe nothing).
std::vector<quarn::ExifField> gps_fields(flir_sdk::ThermalImage& image);

// The position the GPS fields hold; none without both coordinates or with
// one out of range.
std::optional<GeoPosition> position_of(const std::vector<quarn::ExifField>& gps);

}  // namespace outputs
