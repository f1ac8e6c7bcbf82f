// JPEG decoding with libjpeg. Its errors leave through longjmp, so the
// function that holds the jump buffer owns no C++ object with a destructor.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "atlas_c_sdk.h"
#include "core/engine_error.h"
#include "render/visual_photo.h"

namespace quarn::render {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void on_error(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void ignore_message(j_common_ptr) {}

// Returns false with `errors.message` set when libjpeg failed. `image` was
// constructed by the caller, so the jump skips no destructor.
bool decode_into(const unsigned char* data, unsigned long size, RgbaImage& image, ErrorManager& errors,
                 bool& too_large) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error;
  errors.base.output_message = ignore_message;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const uint64_t pixels = static_cast<uint64_t>(info.output_width) * info.output_height;
  if (pixels == 0 || pixels > kMaxVisualPixels) {
    too_large = true;
    jpeg_destroy_decompress(&info);
    return false;
  }
  image.resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(&image.pixels[static_cast<size_t>(info.output_scanline) * image.width]);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

RgbaImage decode_jpeg(std::span<const uint8_t> bytes) {
  RgbaImage image;
  ErrorManager errors{};
  bool too_large = false;
  if (bytes.empty()) throw EngineError(ACS_ERR_CORRUPT, "visual JPEG is empty");
  if (!decode_into(bytes.data(), static_cast<unsigned long>(bytes.size()), image, errors, too_large)) {
    if (too_large) throw EngineError(ACS_ERR_UNSUPPORTED, "visual JPEG is empty or too large");
    throw EngineError(ACS_ERR_CORRUPT, std::string("visual JPEG could not be decoded: ") + errors.message);
  }
  return image;
}

}  // namespace quarn::render
