/*
 * Compresses an RGBA picture into JPEG bytes in memory. The outer function checks the sizes, owns
 * the output buffer and the error state, and turns failure into an exception; the inner one makes
 * the libjpeg calls, whose errors come back to it through longjmp.
 */
#include "save/jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "base/engine_error.h"
#include "render/jpeg_error_manager.h"

namespace quarn {
namespace {

// Plain C frame between setjmp and longjmp: nothing here owns C++ objects.
// Returns false with `message` set when libjpeg reports an error.
bool encode_rows(const uint8_t* rgba, int width, int height, int stride, int quality, unsigned char** out,
                 unsigned long* out_size, JpegErrorManager* errors) {
  jpeg_compress_struct info;
  info.err = attach_jpeg_errors(*errors);
  // The error manager and the jump target must both be in place before jpeg_create_compress, which
  // can itself report an error.
  if (setjmp(errors->jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, out_size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg takes non-const rows but only reads them. jpeg_write_scanlines advances
    // next_scanline, which ends the loop.
    auto* row = const_cast<JSAMPROW>(rgba + static_cast<size_t>(info.next_scanline) * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::vector<uint8_t> encode_jpeg(std::span<const uint8_t> rgba, int width, int height, int stride,
                                 int quality) {
  // The last row needs no stride padding: 10 x 2 pixels at stride 64 need 64 + 40 = 104 bytes.
  if (width <= 0 || height <= 0 || width > 65500 || height > 65500 || stride < 4 * width ||
      rgba.size() <
          static_cast<size_t>(stride) * static_cast<size_t>(height - 1) + 4 * static_cast<size_t>(width))
    throw EngineError(ErrorCode::invalid_argument, "picture to encode has an invalid size");
  // Starting from null makes jpeg_mem_dest allocate with malloc, hence std::free below.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  JpegErrorManager errors{};
  bool ok = encode_rows(rgba.data(), width, height, stride, quality, &buffer, &size, &errors);
  std::vector<uint8_t> bytes;
  if (ok) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  if (!ok) throw EngineError(ErrorCode::internal, std::string("JPEG encoding failed: ") + errors.message);
  return bytes;
}

}  // namespace quarn
