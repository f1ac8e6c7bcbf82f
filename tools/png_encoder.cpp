/*
 * Encodes an RGBA picture as PNG bytes in memory with libpng's simplified API, after checking that
 * the buffer really holds the rows its dimensions promise.
 */
#include "png_encoder.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace quarn_tool {

std::vector<uint8_t> encode_png(const flir_sdk::RgbaImage& picture) {
  // The stride counts bytes at four per pixel, so a width of 10 needs at least 40. libpng gets a
  // bare pointer and cannot check the buffer's length itself.
  if (picture.width <= 0 || picture.height <= 0 || picture.stride < 4 * picture.width ||
      picture.bytes.size() < static_cast<size_t>(picture.stride) * static_cast<size_t>(picture.height))
    throw std::runtime_error("the rendered picture is empty or malformed");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  // The first call only measures.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.bytes.data(), picture.stride, nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.bytes.data(), picture.stride,
                                 nullptr))
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  // The second call sets size to the bytes actually written, so the vector is cut to it.
  bytes.resize(size);
  return bytes;
}

}  // namespace quarn_tool
