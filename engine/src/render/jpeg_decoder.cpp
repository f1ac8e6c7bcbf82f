// JPEG decoding with libjpeg. Its errors leave through longjmp, so the
// function that holds the jump buffer owns no C++ object with a destructor.
//
// Bounded: the size the header claims is checked before
// jpeg_start_decompress (which buffers a progressive file's whole
// coefficient array), libjpeg's own memory and the number of scans are
// capped, and every warning about damaged data is an error.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "base/engine_error.h"
#include "format_core/byte_view.h"
#include "records/decode_limits.h"
#include "render/jpeg_error_manager.h"
#include "render/visual_photo.h"

namespace quarn::render {
namespace {

// Real progressive files have about ten scans; each scan is a pass over the
// whole coefficient array, so a file made of tiny scans costs time without end.
constexpr int kMaxScans = 100;
// libjpeg's own working memory (a progressive file's coefficient array, about
// 2 bytes per sample, and strip buffers), apart from the picture itself.
constexpr long kMaxWorkingMemory = 256l << 20;

enum class Failure { none, libjpeg, empty, too_large, implausible };

// Warnings about metadata the picture does not depend on.
bool harmless_warning(int code) noexcept {
  return code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC;
}

// Level -1 is a warning: libjpeg would go on and pad or guess the damaged
// part; corrupt data is an error here, not a picture. Traces are ignored.
void on_message(j_common_ptr info, int level) {
  if (level < 0 && !harmless_warning(info->err->msg_code)) fail_jpeg(info);
}

void on_progress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number <= kMaxScans) return;
  char message[32];
  std::snprintf(message, sizeof message, "more than %d scans", kMaxScans);
  fail_jpeg_with(info, message);
}

struct Job {
  const unsigned char* data = nullptr;
  unsigned long size = 0;
  uint64_t max_pixels = 0;
  RgbaImage* image = nullptr;
  // Filled in from the header.
  uint32_t stored_width = 0;
  uint32_t stored_height = 0;
  int components = 0;
  Failure failure = Failure::none;
};

// Picks the largest DCT scale n/8 (n = 8..1) whose output fits `max_pixels`.
void choose_scale(jpeg_decompress_struct& info, uint64_t max_pixels) {
  for (unsigned int numerator = 8; numerator >= 1; --numerator) {
    info.scale_num = numerator;
    info.scale_denom = 8;
    jpeg_calc_output_dimensions(&info);
    if (static_cast<uint64_t>(info.output_width) * info.output_height <= max_pixels) return;
  }
}

// Returns false with job.failure set; for Failure::libjpeg `errors.message`
// says why. The image was constructed by the caller, so the jump skips no
// destructor.
bool decode_into(Job& job, JpegErrorManager& errors) {
  jpeg_decompress_struct info;
  jpeg_progress_mgr progress{};
  info.err = attach_jpeg_errors(errors);
  errors.base.emit_message = on_message;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    job.failure = Failure::libjpeg;
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxWorkingMemory;
  progress.progress_monitor = on_progress;
  info.progress = &progress;
  jpeg_mem_src(&info, job.data, job.size);
  jpeg_read_header(&info, TRUE);
  job.stored_width = info.image_width;
  job.stored_height = info.image_height;
  job.components = info.num_components;
  const uint64_t stored_pixels = static_cast<uint64_t>(info.image_width) * info.image_height;
  job.failure = stored_pixels == 0                 ? Failure::empty
                : stored_pixels > kMaxVisualPixels ? Failure::too_large
                : stored_pixels * static_cast<uint64_t>(info.num_components) >
                        static_cast<uint64_t>(job.size) * kMaxExpansion
                    ? Failure::implausible
                    : Failure::none;
  if (job.failure != Failure::none) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  choose_scale(info, job.max_pixels);
  jpeg_start_decompress(&info);
  job.image->resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        &job.image->pixels[static_cast<size_t>(info.output_scanline) * job.image->width]);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::string size_text(uint32_t width, uint32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

DecodedPhoto decode_jpeg_scaled(std::span<const uint8_t> bytes, uint64_t max_pixels) {
  if (bytes.empty()) throw EngineError(ErrorCode::corrupt, "visual JPEG is empty");
  DecodedPhoto photo;
  JpegErrorManager errors{};
  Job job;
  job.data = bytes.data();
  job.size = static_cast<unsigned long>(bytes.size());
  job.max_pixels = max_pixels == 0 ? 1 : max_pixels;
  job.image = &photo.image;
  if (!decode_into(job, errors)) {
    switch (job.failure) {
      case Failure::empty:
        throw EngineError(ErrorCode::corrupt, "visual JPEG declares an empty picture");
      case Failure::too_large:
        throw EngineError(ErrorCode::unsupported, "visual JPEG of " +
                                                      size_text(job.stored_width, job.stored_height) +
                                                      " pixels is larger than the engine accepts");
      case Failure::implausible:
        require_plausible_expansion(bytes.size(),
                                    checked_byte_count(uint64_t{job.stored_width} * job.stored_height,
                                                       static_cast<uint64_t>(job.components)),
                                    "visual JPEG",
                                    size_text(job.stored_width, job.stored_height) + " pixels of " +
                                        std::to_string(job.components) + " component(s)");
        break;
      default:
        break;
    }
    throw EngineError(ErrorCode::corrupt, std::string("visual JPEG could not be decoded: ") + errors.message);
  }
  photo.scale = static_cast<double>(photo.image.width) / job.stored_width;
  return photo;
}

RgbaImage decode_jpeg(std::span<const uint8_t> bytes) {
  return decode_jpeg_scaled(bytes, kMaxPhotoPixels).image;
}

}  // namespace quarn::render
