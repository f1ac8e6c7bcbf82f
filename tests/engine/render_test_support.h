// Synthetic images for the rendering tests: raw counts chosen by the test,
// SC660 camera constants (raw 17952 reads 22.94 C, 18604 26.64 C, 19256
// 30.21 C), and optional palette, alignment and visual-photo records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "api/thermal_image_object.h"
#include "core/image_data.h"
#include "render/palette.h"
#include "render/rgba_image.h"

// After the standard headers: jpeglib.h needs size_t and FILE.
#include <jpeglib.h>
#include <png.h>

namespace quarn::render::test {

// The field order is the byte order in the record, and brace lists such as {170, 128, 128} depend
// on it.
struct YCrCb {
  uint8_t y, cr, cb;
};

// Builds a 0x70-byte header followed by three bytes per colour. The header starts zeroed, and each
// name is cut to 31 characters in its 32-byte field, so a terminating zero remains.
inline std::vector<uint8_t> palette_record(const std::string& display_name, const std::string& file_name,
                                           const std::vector<YCrCb>& colors, YCrCb above, YCrCb below) {
  std::vector<uint8_t> bytes(0x70 + 3 * colors.size(), 0);
  // The count is a single byte, so up to 255 colours can be expressed; 256 would be stored as 0.
  bytes[0] = static_cast<uint8_t>(colors.size());
  const auto put = [&](size_t at, YCrCb c) {
    bytes[at] = c.y;
    bytes[at + 1] = c.cr;
    bytes[at + 2] = c.cb;
  };
  put(0x06, above);
  put(0x09, below);
  for (size_t i = 0; i < file_name.size() && i < 31; ++i)
    bytes[0x30 + i] = static_cast<uint8_t>(file_name[i]);
  for (size_t i = 0; i < display_name.size() && i < 31; ++i)
    bytes[0x50 + i] = static_cast<uint8_t>(display_name[i]);
  for (size_t i = 0; i < colors.size(); ++i) put(0x70 + 3 * i, colors[i]);
  return bytes;
}

// A grey ramp of `count` colours, dark to light (Y 16..235 as cameras store it).
inline std::vector<YCrCb> grey_ramp(size_t count) {
  std::vector<YCrCb> colors(count);
  // The divisor is count - 1, so a count of 1 is not allowed. Four colours give Y 16, 89, 162 and
  // 235.
  for (size_t i = 0; i < count; ++i)
    colors[i] = {static_cast<uint8_t>(16 + (219 * i) / (count - 1)), 128, 128};
  return colors;
}

// Little-endian alignment record.
inline std::vector<uint8_t> pip_record(float real_to_ir, int16_t offset_x, int16_t offset_y, int16_t x1,
                                       int16_t x2, int16_t y1, int16_t y2) {
  // Four bytes of float and six 16-bit values fill the 16 bytes exactly. The x pair comes before
  // the y pair.
  std::vector<uint8_t> bytes(0x10);
  uint32_t bits = 0;
  // Copies the bit pattern of the float, so that the shifts below can write it low byte first
  // whatever the byte order of the host.
  std::memcpy(&bits, &real_to_ir, 4);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  const int16_t values[] = {offset_x, offset_y, x1, x2, y1, y2};
  for (int i = 0; i < 6; ++i) {
    // Negative offsets are kept in two's complement: -2 becomes FE FF.
    bytes[4 + 2 * i] = static_cast<uint8_t>(values[i] & 0xFF);
    bytes[5 + 2 * i] = static_cast<uint8_t>((values[i] >> 8) & 0xFF);
  }
  return bytes;
}

inline std::vector<uint8_t> encode_png(const RgbaImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call writes the data. A row
  // stride of 0 means tightly packed rows.
  png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr);
  bytes.resize(size);
  png_image_free(&png);
  return bytes;
}

inline std::vector<uint8_t> encode_jpeg(const RgbaImage& image) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error manager has to be in place before jpeg_create_compress, which already reports
  // through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer makes the library allocate the output with malloc. The caller owns
  // it, hence the std::free after the copy.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  // The defaults depend on in_color_space, so that is set first; the quality comes afterwards
  // because the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const unsigned char*>(
        &image.pixels[static_cast<size_t>(info.next_scanline) * image.width]));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// An empty member means that make_image adds no such record. The pair holds the level first, then
// the span.
struct ImageOptions {
  std::optional<std::pair<uint16_t, uint16_t>> stored_level_span;
  std::vector<uint8_t> palette;
  std::vector<uint8_t> pip;
  std::vector<uint8_t> visual;  // file bytes of the photo
};

inline FffRecord record_of(uint16_t type, std::vector<uint8_t> bytes) {
  FffRecord record;
  record.type = type;
  record.bytes = std::move(bytes);
  return record;
}

// raw holds the counts row by row and should have width * height of them, as nothing here checks
// the size.
inline ImageData make_image(int width, int height, std::vector<uint16_t> raw,
                            const ImageOptions& options = {}) {
  DecodedFile file;
  file.raw.width = width;
  file.raw.height = height;
  file.raw.counts = std::move(raw);
  file.camera.width = width;
  file.camera.height = height;
  file.camera.calibration = ImageData::default_calibration();
  if (options.stored_level_span) {
    file.camera.display_level = options.stored_level_span->first;
    file.camera.display_span = options.stored_level_span->second;
  }
  if (!options.palette.empty())
    file.fff.records.push_back(record_of(fff_type::palette_info, options.palette));
  if (!options.pip.empty()) file.fff.records.push_back(record_of(fff_type::picture_in_picture, options.pip));
  if (!options.visual.empty()) {
    // The photo starts at offset 0x20, behind a header that is zero apart from its first byte.
    std::vector<uint8_t> bytes(0x20, 0);
    bytes[0] = 3;
    bytes.insert(bytes.end(), options.visual.begin(), options.visual.end());
    file.fff.records.push_back(record_of(fff_type::embedded_image, std::move(bytes)));
  }
  return ImageData::from_decoded(std::move(file));
}

// A horizontal ramp: column x holds first + x * step.
inline std::vector<uint16_t> ramp(int width, int height, uint16_t first, uint16_t step) {
  std::vector<uint16_t> raw(static_cast<size_t>(width) * height);
  // Values are cut to 16 bits, so a ramp that passes 65535 wraps: from 65000 in steps of 100,
  // column 6 holds 64.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      raw[static_cast<size_t>(y) * width + x] = static_cast<uint16_t>(first + x * step);
  }
  return raw;
}

// The samples folder, or null when it is not given or not there (the tests
// that need it then skip).
inline const char* samples_dir() {
  const char* dir = std::getenv("QUARN_SAMPLES_DIR");
  std::error_code ec;
  // The error_code overload keeps a bad path from throwing. The returned pointer belongs to the
  // environment and must not be freed.
  return dir != nullptr && std::filesystem::is_directory(dir, ec) ? dir : nullptr;
}

}  // namespace quarn::render::test
