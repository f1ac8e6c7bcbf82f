/*
 * Decodes a 16-bit grey PNG held in memory into counts, using libpng with its own read and error
 * callbacks. A size check comes first, then libpng reads the header, and the pixels are read only
 * if the header shows the expected shape. One job object carries the input, the results and the
 * error text between the callbacks, the setjmp frame and the caller, which turns failures into
 * exceptions once libpng's structures are destroyed.
 */
#include "records/png_decompressor.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "base/engine_error.h"
#include "records/decode_limits.h"

namespace quarn {

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kMaxSide = 16384;
constexpr png_alloc_size_t kMaxChunkBytes = 64u << 20;

// Everything the libpng callbacks and the setjmp frame share; it lives in the
// caller's frame so no C++ object is skipped by a longjmp.
struct PngJob {
  std::span<const uint8_t> input;
  // Never passes the end of `input`, which the subtraction in on_read relies on.
  size_t position = 0;
  int expected_width = 0;
  int expected_height = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  int bit_depth = 0;
  int channels = 0;
  // Tells a sound PNG of the wrong shape from a damaged one: run_libpng returns true for the
  // former and leaves this false.
  bool shape_matches = false;
  std::string error;
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rows;
};

void on_error(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  job->error = message != nullptr ? message : "unknown PNG error";
  // libpng does not allow an error handler to return, so control goes back to the setjmp in
  // run_libpng. The message is copied into the job first because the jump carries only a number.
  png_longjmp(png, 1);
}

// Warnings are dropped and decoding goes on; without a handler libpng would print them to stderr.
void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, size_t count) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  // Comparing with the bytes left, rather than adding `count` to the position, cannot overflow.
  if (count > job->input.size() - job->position) png_error(png, "PNG data truncated");
  std::memcpy(out, job->input.subspan(job->position, count).data(), count);
  job->position += count;
}

void read_pixels(png_structp png, png_infop info, PngJob& job) {
  // Has to precede png_read_update_info; png_read_image then runs all passes of an interlaced
  // image itself.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t row_bytes = png_get_rowbytes(png, info);
  // One grey sample is two bytes, so a 640 pixel row must be 1280 bytes. The caller later reads
  // the buffer as width times height samples.
  if (row_bytes != size_t{job.width} * 2) png_error(png, "unexpected PNG row size");
  job.pixels.resize(row_bytes * job.height);
  job.rows.resize(job.height);
  // The row pointers point into `pixels`, so that vector must not be resized between here and the
  // read.
  for (uint32_t y = 0; y < job.height; ++y) job.rows[y] = &job.pixels[size_t{y} * row_bytes];
  png_read_image(png, job.rows.data());
}

// Plain C-style on purpose: libpng reports errors by longjmp into this frame.
bool run_libpng(PngJob& job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, on_error, on_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Returns 0 when called directly and nonzero when on_error jumps back, so the branch cleans up
  // after an error in any libpng call below. `png` and `info` are set before it and not changed
  // until they are destroyed, so their values are still defined after a jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // The limits must be in place before png_read_info, which is where the header and the chunks
  // ahead of the image data are parsed.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_read_fn(png, &job, on_read);
  png_read_info(png, info);
  job.width = png_get_image_width(png, info);
  job.height = png_get_image_height(png, info);
  job.bit_depth = png_get_bit_depth(png, info);
  job.channels = png_get_channels(png, info);
  job.shape_matches = job.bit_depth == 16 && job.channels == 1 &&
                      png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY &&
                      job.width == static_cast<uint32_t>(job.expected_width) &&
                      job.height == static_cast<uint32_t>(job.expected_height);
  if (job.shape_matches) read_pixels(png, info, job);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::string describe_shape(const PngJob& job) {
  return std::to_string(job.width) + "x" + std::to_string(job.height) + " pixels of " +
         std::to_string(job.bit_depth) + " bits with " + std::to_string(job.channels) + " channel(s)";
}

}  // namespace

bool looks_like_png(ByteView bytes) noexcept {
  return bytes.starts_with(kPngSignature);
}

std::vector<uint16_t> decode_png_gray16(ByteView png, int expected_width, int expected_height) {
  // A PNG too small for its image is refused before any pixel memory is taken.
  require_plausible_expansion(
      png.size(), checked_byte_count(checked_byte_count(expected_width, expected_height), 2),
      "raw thermal PNG",
      std::to_string(expected_width) + "x" + std::to_string(expected_height) + " 16-bit counts");
  PngJob job;
  job.input = png.bytes();
  job.expected_width = expected_width;
  job.expected_height = expected_height;
  if (!run_libpng(job)) throw EngineError(ErrorCode::corrupt, "raw thermal PNG is damaged: " + job.error);
  if (!job.shape_matches) {
    throw EngineError(ErrorCode::corrupt, "raw thermal PNG holds " + describe_shape(job) + ", but " +
                                              std::to_string(expected_width) + "x" +
                                              std::to_string(expected_height) +
                                              " 16-bit counts are declared");
  }
  std::vector<uint16_t> samples(size_t{job.width} * job.height);
  // The buffer still holds the PNG's big-endian bytes, so 0x12 0x34 is read as 0x1234 on any host.
  ByteView(job.pixels, ByteOrder::big).u16_array_at(0, samples);
  return samples;
}

}  // namespace quarn
