// Decoding of the embedded visual photo: a JPEG file, or a PNG whose three
// channels hold Y, Cb, Cr. Throws EngineError(ErrorCode::corrupt) for damaged
// data (libjpeg warnings included) and for a header claiming more pixels than
// its bytes can hold (records/decode_limits.h), ErrorCode::unsupported for a
// picture above the size limits and for any other format. Every check on the
// header's size comes before pixel memory is taken.
#pragma once

#include <cstdint>
#include <span>

#include "render/rgba_image.h"

namespace quarn::render {

// Largest photo accepted as stored, in pixels (bounds the decoder's work).
inline constexpr uint64_t kMaxVisualPixels = 64ull * 1024 * 1024;
// Largest photo the views are given, in pixels: a larger JPEG is decoded with
// libjpeg's DCT scaling (n/8) to fit, a larger PNG is refused. Cameras store
// at most a few megapixels.
inline constexpr uint64_t kMaxPhotoPixels = 16ull * 1024 * 1024;

struct DecodedPhoto {
  RgbaImage image;
  double scale = 1.0;  // decoded size / stored size (1, or n/8 for a scaled JPEG)
};

// At most `max_pixels` (see decode_jpeg_scaled and decode_png).
DecodedPhoto decode_visual_photo_scaled(std::span<const uint8_t> bytes, uint64_t max_pixels);
RgbaImage decode_visual_photo(std::span<const uint8_t> bytes);

// At most `max_pixels` by DCT scaling (1/8 at the least).
DecodedPhoto decode_jpeg_scaled(std::span<const uint8_t> bytes, uint64_t max_pixels);
RgbaImage decode_jpeg(std::span<const uint8_t> bytes);
// Channels as stored, then converted from (Y, Cb, Cr) when `ycbcr` is set.
// Refused above `max_pixels`.
RgbaImage decode_png(std::span<const uint8_t> bytes, bool ycbcr, uint64_t max_pixels = kMaxPhotoPixels);

}  // namespace quarn::render
