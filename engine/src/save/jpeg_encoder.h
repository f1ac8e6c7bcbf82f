// Baseline JPEG encoding of an RGBA picture (libjpeg-turbo), for the preview
// that a radiometric JPEG shows in ordinary image viewers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quarn {

// `rgba` holds height rows of `stride` bytes, 4 bytes per pixel (R, G, B, A;
// alpha is dropped). Throws EngineError when the encoder fails.
std::vector<uint8_t> encode_jpeg(std::span<const uint8_t> rgba, int width, int height, int stride,
                                 int quality = 92);

}  // namespace quarn
