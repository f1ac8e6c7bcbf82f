#include "outputs/temperature_tiff.h"

#include <algorithm>
#include <stdexcept>

#include "flir_sdk/float_temperatures.h"
#include "flir_sdk/option_names.h"
#include "format_core/exif_ifd.h"
#include "outputs/json_tree.h"
#include "outputs/tiff_fields.h"
#include "outputs/tiff_stream.h"

namespace outputs {
namespace {

// GDAL's no-data tag, ASCII: the value that stands for "no temperature".
constexpr uint32_t kGdalNoData = 42113;
// Strips of about this size compress as well as larger ones and let a
// reader fetch part of the image.
constexpr uint64_t kStripBytes = 64 * 1024;
// Temperatures come from a table of the raw counts, so the same 4-byte
// values recur and deflate's fastest level finds them: 640 x 512 shrinks to
// 42 % in 7 ms here, level 6 to 39 % in 20 ms. The floating-point predictor
// hides the repeats (65 % and slower), so none is used.
constexpr int kDeflateLevel = 1;
constexpr uint16_t kXmpPacket = TIFFTAG_XMLPACKET;

TIFFFieldInfo no_data_field() {
  static char name[] = "GDALNoDataValue";
  return TIFFFieldInfo{kGdalNoData, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, name};
}

// The EXIF or GPS directory with `fields`, written before the image's
// directory; its offset, or 0 when none of the fields could be set.
uint64_t write_side_directory(TiffStream& out, int (*create)(TIFF*),
                              const std::vector<quarn::ExifField>& fields, const char* what) {
  if (fields.empty()) return 0;
  TIFF* tiff = out.tiff();
  out.check(create(tiff) == 0, what);
  bool any = false;
  for (const quarn::ExifField& field : fields) any = set_exif_field(tiff, field) || any;
  uint64_t offset = 0;
  if (any) out.check(TIFFWriteCustomDirectory(tiff, &offset) == 1, what);
  TIFFFreeDirectory(tiff);
  return offset;
}

void set_layout(TiffStream& out, const TemperatureRaster& raster, uint32_t rows_per_strip) {
  TIFF* tiff = out.tiff();
  const bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(raster.width)) &&
                  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(raster.height)) &&
                  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32) &&
                  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) &&
                  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP) &&
                  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) &&
                  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows_per_strip) &&
                  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) &&
                  TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, kDeflateLevel);
  out.check(ok, "layout");
}

void set_description(TiffStream& out, const TemperatureRaster& raster, uint64_t exif, uint64_t gps) {
  TIFF* tiff = out.tiff();
  const TIFFFieldInfo no_data = no_data_field();
  out.check(TIFFMergeFieldInfo(tiff, &no_data, 1) == 0, "no-data tag");
  bool ok = TIFFSetField(tiff, kGdalNoData, "nan") &&
            TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, raster.description.c_str()) &&
            TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Quarn Thermal Viewer");
  if (exif != 0) ok = ok && TIFFSetField(tiff, TIFFTAG_EXIFIFD, exif);
  if (gps != 0) ok = ok && TIFFSetField(tiff, TIFFTAG_GPSIFD, gps);
  out.check(ok, "description");
  set_exif_fields(tiff, raster.metadata.image);
  if (!raster.metadata.xmp.empty())
    set_exif_field(tiff, quarn::ExifField{kXmpPacket, quarn::exif_type::byte, raster.metadata.xmp, {}, {}});
}

void write_strips(TiffStream& out, const TemperatureRaster& raster, uint32_t rows_per_strip) {
  const size_t row = static_cast<size_t>(raster.width);
  // libtiff swaps the bytes of a strip in place where the host's order is
  // not the file's: then a copy keeps the raster as it was.
  const bool swapped = TIFFIsByteSwapped(out.tiff()) != 0;
  std::vector<float> copy;
  for (uint32_t y = 0, index = 0; y < static_cast<uint32_t>(raster.height); y += rows_per_strip, ++index) {
    const uint32_t rows = std::min(rows_per_strip, static_cast<uint32_t>(raster.height) - y);
    const float* first = raster.values.data() + y * row;
    float* strip = const_cast<float*>(first);
    if (swapped) {
      copy.assign(first, first + rows * row);
      strip = copy.data();
    }
    out.check(TIFFWriteEncodedStrip(out.tiff(), index, strip,
                                    static_cast<tmsize_t>(rows * row * sizeof(float))) >= 0,
              "pixels");
  }
}

}  // namespace

std::vector<uint8_t> encode_temperature_tiff(const TemperatureRaster& raster) {
  if (raster.width <= 0 || raster.height <= 0 ||
      raster.values.size() != static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height))
    throw std::invalid_argument("temperature TIFF: the values do not fill the image");
  // Room for the pixels as they are: compressed they take less.
  TiffStream out(raster.values.size() * sizeof(float));
  // The side directories first, so the image's directory is written once,
  // with their offsets.
  const uint64_t exif = write_side_directory(out, TIFFCreateEXIFDirectory, raster.metadata.exif, "EXIF");
  const uint64_t gps = write_side_directory(out, TIFFCreateGPSDirectory, raster.metadata.gps, "GPS");
  TIFFFreeDirectory(out.tiff());
  out.check(TIFFCreateDirectory(out.tiff()) == 0, "directory");
  const uint64_t row_bytes = static_cast<uint64_t>(raster.width) * sizeof(float);
  const auto rows_per_strip = static_cast<uint32_t>(
      std::clamp<uint64_t>(kStripBytes / row_bytes, 1, static_cast<uint64_t>(raster.height)));
  set_layout(out, raster, rows_per_strip);
  set_description(out, raster, exif, gps);
  write_strips(out, raster, rows_per_strip);
  out.check(TIFFWriteDirectory(out.tiff()) == 1, "directory");
  return std::move(out).finish();
}

TemperatureRaster temperature_raster(flir_sdk::ThermalImage& image) {
  TemperatureRaster raster;
  raster.width = image.width();
  raster.height = image.height();
  raster.values.resize(static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height));
  flir_sdk::read_float_temperatures(image, raster.values);
  const auto unit = flir_sdk::temperature_unit_from_code(image.get_temperature_unit());
  Json description = Json::object();
  description["unit"] = flir_sdk::unit_letter(unit);
  description["parameters"] = parameters_json(image.get_thermal_parameters(), unit);
  raster.description = description.dump();
  raster.metadata = tiff_metadata(image);
  return raster;
}

std::vector<uint8_t> temperature_tiff(flir_sdk::ThermalImage& image) {
  return encode_temperature_tiff(temperature_raster(image));
}

}  // namespace outputs
