#pragma once
// The temperature TIFF: one band of 32-bit floats at the thermal image's own
// size, row by row, temperatures in the image's unit and NaN where a pixel
// has none (GDAL's no-data tag says so), deflate-compressed in strips of
// about 64 KiB. It carries the source's camera, time, focal
// length and GPS as EXIF and GPS directories, its XMP packet byte for byte,
// and the unit and thermal parameters as JSON in the image description:
//   {"unit": "C", "parameters": {"distance": ..., "emissivity": ..., ...}}
// The command line (temps, frames) and the Python module write this one form.
#include <cstdint>
#include <string>
#include <vector>

#include "flir_sdk/thermal_image.h"
#include "outputs/tiff_metadata.h"

namespace outputs {

struct TemperatureRaster {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<float> values;  // width * height, row by row
  std::string description;    // ImageDescription text
  TiffMetadata metadata;
};

// The file's bytes. Throws TiffError (std::invalid_argument when the values
// do not fill width x height).
std::vector<uint8_t> encode_temperature_tiff(const TemperatureRaster& raster);

// The image's temperatures, unit, parameters and metadata as they stand.
// Throws the access layer's errors.
TemperatureRaster temperature_raster(flir_sdk::ThermalImage& image);

// encode_temperature_tiff(temperature_raster(image)).
std::vector<uint8_t> temperature_tiff(flir_sdk::ThermalImage& image);

}  // namespace outputs
