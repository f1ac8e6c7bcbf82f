/*
 * Picks the photo's decoder by its leading bytes and passes the pixel limit on to it.
 */
#include "render/visual_photo.h"

#include <algorithm>
#include <array>

#include "base/engine_error.h"

namespace quarn::render {
namespace {

constexpr std::array<uint8_t, 3> kJpegMagic = {0xFF, 0xD8, 0xFF};
constexpr std::array<uint8_t, 8> kPngMagic = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

template <size_t N>
bool starts_with(std::span<const uint8_t> bytes, const std::array<uint8_t, N>& magic) {
  // The size test must come first: std::equal reads N bytes whatever the length of `bytes`.
  return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

DecodedPhoto decode_visual_photo_scaled(std::span<const uint8_t> bytes, uint64_t max_pixels) {
  if (starts_with(bytes, kJpegMagic)) return decode_jpeg_scaled(bytes, max_pixels);
  // A PNG is never scaled down, hence the fixed 1.0.
  if (starts_with(bytes, kPngMagic)) return DecodedPhoto{decode_png(bytes, true, max_pixels), 1.0};
  throw EngineError(ErrorCode::unsupported, "the embedded visual image is neither JPEG nor PNG");
}

RgbaImage decode_visual_photo(std::span<const uint8_t> bytes) {
  // Drops the scale, so a caller that maps stored photo coordinates needs the scaled variant.
  return decode_visual_photo_scaled(bytes, kMaxPhotoPixels).image;
}

}  // namespace quarn::render
