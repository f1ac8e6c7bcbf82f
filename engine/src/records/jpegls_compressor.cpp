/*
 * Compresses a frame of 16-bit counts into one JPEG-LS stream at the end of the caller's byte
 * vector. The vector is first grown by CharLS's own size estimate, the encoder writes straight
 * into the new space, and the surplus is then cut off, so no second buffer is needed. A failing
 * CharLS status becomes an EngineError.
 */
#include "records/jpegls_compressor.h"

#include <charls/charls.h>

#include <memory>
#include <new>
#include <string>

#include "base/engine_error.h"

namespace quarn {

namespace {

struct EncoderDeleter {
  void operator()(charls_jpegls_encoder* encoder) const noexcept { charls_jpegls_encoder_destroy(encoder); }
};

void check(charls_jpegls_errc result) {
  if (result != charls::jpegls_errc::success) {
    throw EngineError(ErrorCode::internal,
                      std::string("JPEG-LS encoding failed: ") + charls_get_error_message(result));
  }
}

}  // namespace

void encode_jpegls_gray16(std::span<const uint16_t> counts, int width, int height,
                          std::vector<uint8_t>& out) {
  if (width <= 0 || height <= 0 || counts.size() != static_cast<size_t>(width) * height) {
    throw EngineError(ErrorCode::internal, "JPEG-LS encoding: counts do not match the size");
  }
  std::unique_ptr<charls_jpegls_encoder, EncoderDeleter> encoder(charls_jpegls_encoder_create());
  if (!encoder) throw std::bad_alloc();
  const charls_frame_info frame{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 16, 1};
  check(charls_jpegls_encoder_set_frame_info(encoder.get(), &frame));
  size_t bound = 0;
  check(charls_jpegls_encoder_get_estimated_destination_size(encoder.get(), &bound));
  // What `out` already holds stays in front: with 100 bytes there and an estimate of 5000, the
  // encoder gets the 5000 bytes from index 100 on.
  const size_t start = out.size();
  out.resize(start + bound);
  check(charls_jpegls_encoder_set_destination_buffer(encoder.get(), out.data() + start, bound));
  check(charls_jpegls_encoder_encode_from_buffer(encoder.get(), counts.data(), counts.size_bytes(), 0));
  size_t written = 0;
  check(charls_jpegls_encoder_get_bytes_written(encoder.get(), &written));
  out.resize(start + written);
}

}  // namespace quarn
