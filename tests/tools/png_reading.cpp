/*
 * Decodes a PNG through libpng's simplified interface into 8-bit RGBA, and returns a default
 * Picture, zero by zero with no bytes, when either the header or the pixels cannot be read.
 */
#include "png_reading.h"

#include <png.h>

namespace quarn_tool_test {

Picture read_png(const std::filesystem::path& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  picture.width = image.width;
  picture.height = image.height;
  picture.rgba = std::move(rgba);
  return picture;
}

}  // namespace quarn_tool_test
