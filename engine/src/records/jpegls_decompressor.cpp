#include "records/jpegls_decompressor.h"

#include <charls/charls.h>

#include <memory>
#include <span>
#include <string>

#include "base/engine_error.h"
#include "format_core/jpeg_segments.h"
#include "records/decode_limits.h"

namespace quarn {

namespace {

struct DecoderDeleter {
  void operator()(charls_jpegls_decoder* decoder) const noexcept { charls_jpegls_decoder_destroy(decoder); }
};
using Decoder = std::unique_ptr<charls_jpegls_decoder, DecoderDeleter>;

constexpr uint8_t kStartOfFrameJpegLs = 0xF7;
constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kEndOfImage = 0xD9;

void check(charls_jpegls_errc result, const char* step) {
  if (result != charls::jpegls_errc::success) {
    throw EngineError(ErrorCode::corrupt, std::string("raw thermal JPEG-LS ") + step +
                                              " failed: " + charls_get_error_message(result));
  }
}

// CharLS spends seconds of CPU on a stream that ends before its end-of-image
// marker (it keeps decoding pixels from bits that are not there), so the
// stream is cut at its last EOI and refused without one. Entropy-coded
// JPEG-LS data cannot hold FF D9 (a 0xFF there is followed by a byte below
// 0x80), so the last FF D9 ends the scan.
std::span<const uint8_t> jpegls_through_end_marker(ByteView stream) {
  const auto bytes = stream.bytes();
  for (size_t end = bytes.size(); end >= 2; --end) {
    if (bytes[end - 2] == kMarker && bytes[end - 1] == kEndOfImage) return bytes.first(end);
  }
  throw EngineError(ErrorCode::corrupt, "raw thermal JPEG-LS stream of " + std::to_string(bytes.size()) +
                                            " bytes has no end-of-image marker (FFD9): the data is cut off");
}

}  // namespace

// A JPEG-LS stream is a JPEG stream whose frame header is SOF55; tables,
// presets or application segments may come before it.
bool looks_like_jpegls(ByteView bytes) {
  if (!looks_like_jpeg(bytes)) return false;
  try {
    for (const JpegSegment& segment : scan_jpeg_segments(bytes)) {
      if (segment.marker == kStartOfFrameJpegLs) return true;
    }
  } catch (const EngineError&) {
    // a broken marker structure is not JPEG-LS
  } catch (const FormatError&) {
  }
  return false;
}

std::vector<uint16_t> decode_jpegls_gray16(ByteView stream, int expected_width, int expected_height) {
  std::vector<uint16_t> samples;
  decode_jpegls_gray16_into(stream, expected_width, expected_height, samples);
  return samples;
}

void decode_jpegls_gray16_into(ByteView stream, int expected_width, int expected_height,
                               std::vector<uint16_t>& samples) {
  require_plausible_expansion(
      stream.size(), checked_byte_count(checked_byte_count(expected_width, expected_height), 2),
      "raw thermal JPEG-LS stream",
      std::to_string(expected_width) + "x" + std::to_string(expected_height) + " 16-bit counts");
  const auto through_end = jpegls_through_end_marker(stream);
  Decoder decoder(charls_jpegls_decoder_create());
  if (!decoder) throw std::bad_alloc();
  check(charls_jpegls_decoder_set_source_buffer(decoder.get(), through_end.data(), through_end.size()),
        "set-up");
  check(charls_jpegls_decoder_read_header(decoder.get()), "header");
  charls_frame_info frame{};
  check(charls_jpegls_decoder_get_frame_info(decoder.get(), &frame), "header");
  if (frame.component_count != 1 || frame.bits_per_sample <= 8 || frame.bits_per_sample > 16 ||
      frame.width != static_cast<uint32_t>(expected_width) ||
      frame.height != static_cast<uint32_t>(expected_height)) {
    throw EngineError(ErrorCode::corrupt, "raw thermal JPEG-LS image holds " + std::to_string(frame.width) +
                                              "x" + std::to_string(frame.height) + " pixels with " +
                                              std::to_string(frame.component_count) + " component(s) of " +
                                              std::to_string(frame.bits_per_sample) + " bits, but " +
                                              std::to_string(expected_width) + "x" +
                                              std::to_string(expected_height) +
                                              " 16-bit counts are declared");
  }
  samples.resize(size_t{frame.width} * frame.height);
  check(charls_jpegls_decoder_decode_to_buffer(decoder.get(), samples.data(),
                                               samples.size() * sizeof(uint16_t), 0),
        "decoding");
}

}  // namespace quarn
