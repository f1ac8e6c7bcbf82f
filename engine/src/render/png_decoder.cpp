// PNG decoding with libpng's simplified interface (no longjmp in our code).
#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/engine_error.h"
#include "format_core/byte_view.h"
#include "records/decode_limits.h"
#include "render/rgb.h"
#include "render/visual_photo.h"
#include "render/ycbcr.h"

namespace quarn::render {
namespace {

// Releases libpng's read state on every way out, including the throws; libpng accepts the call
// when nothing is held any more.
struct PngImageGuard {
  png_image image{};
  ~PngImageGuard() { png_image_free(&image); }
};

}  // namespace

// Works in two steps, header then pixels, so that the declared size can be refused before memory
// for the picture is allocated.
RgbaImage decode_png(std::span<const uint8_t> bytes, bool ycbcr, uint64_t max_pixels) {
  PngImageGuard guard;
  // libpng expects the version to be set and the rest zeroed before reading begins; the member's
  // initialiser does the zeroing.
  guard.image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&guard.image, bytes.data(), bytes.size())) {
    throw EngineError(ErrorCode::corrupt,
                      std::string("visual PNG could not be read: ") + guard.image.message);
  }
  const uint64_t pixels = static_cast<uint64_t>(guard.image.width) * guard.image.height;
  const std::string size = std::to_string(guard.image.width) + "x" + std::to_string(guard.image.height);
  if (pixels == 0) throw EngineError(ErrorCode::corrupt, "visual PNG declares an empty picture");
  if (pixels > std::min(kMaxVisualPixels, max_pixels))
    throw EngineError(ErrorCode::unsupported,
                      "visual PNG of " + size + " pixels is larger than the engine accepts");
  // Relies on the format libpng derived from the file, so it must come before the format is
  // replaced by RGBA. 1000 x 500 pixels of 8-bit RGB count as 1,500,000 bytes.
  const uint64_t stored_bytes =
      checked_byte_count(pixels, uint64_t{PNG_IMAGE_SAMPLE_CHANNELS(guard.image.format)} *
                                     PNG_IMAGE_SAMPLE_COMPONENT_SIZE(guard.image.format));
  require_plausible_expansion(bytes.size(), stored_bytes, "visual PNG", size + " pixels");
  guard.image.format = PNG_FORMAT_RGBA;
  RgbaImage result;
  result.resize(static_cast<int>(guard.image.width), static_cast<int>(guard.image.height));
  // A stride of 0 means tightly packed rows, as in `pixels`. No background is needed because alpha
  // is kept, and no colour map because the output format has none.
  if (!png_image_finish_read(&guard.image, nullptr, result.pixels.data(), 0, nullptr)) {
    throw EngineError(ErrorCode::corrupt,
                      std::string("visual PNG could not be decoded: ") + guard.image.message);
  }
  if (ycbcr) {
    for (auto& pixel : result.pixels) {
      // In this mode the red, green and blue samples hold Y, Cb and Cr; the stored alpha is not
      // carried over.
      const Rgb8 stored = unpack_rgb(pixel);
      pixel = pack_rgba(rgb_from_ycbcr(Ycbcr8{stored.r, stored.g, stored.b}));
    }
  }
  return result;
}

}  // namespace quarn::render
