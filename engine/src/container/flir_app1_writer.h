// Splits an FFF block into the FLIR APP1 segments of a radiometric JPEG.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quarn {

// Payload per segment as cameras write it (the largest possible is 65525).
inline constexpr size_t kFlirApp1Payload = 65524;

// Complete segments, each starting with FF E1, in index order. Throws
// EngineError when the block needs more than 256 segments.
std::vector<std::vector<uint8_t>> split_into_flir_app1(std::span<const uint8_t> fff,
                                                       size_t payload = kFlirApp1Payload);

}  // namespace quarn
