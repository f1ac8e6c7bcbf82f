// One image as a frame of a recording: an FFF block laid out for the widest
// range of readers. Header and directory little-endian, version 100, the
// camera information first (patched with the image's current parameters),
// the image's other records as stored, the raw counts last in the directory
// and in the file, ending the frame; the header's total-length field set;
// both geometry headers carry the frame number.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "image/thermal_image.h"

namespace quarn {

struct FrameEncoding {
  bool jpegls = false;  // lossless JPEG-LS counts (as .csq frames), else uncompressed little-endian
  // Whole frames per second of the recording, stated in place of the
  // camera's own rate when the recorder keeps fewer frames than it took.
  std::optional<uint16_t> frame_rate;
};

// Throws EngineError(ErrorCode::no_data) for an image never opened.
std::vector<uint8_t> encode_sequence_frame(const ThermalImage& image, uint32_t frame_number,
                                           FrameEncoding encoding);

}  // namespace quarn
