// Writes the camera-info record (FFF type 0x20): patches the measuring
// conditions into a record read from a file, or builds a whole record for an
// image that has none.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "records/camera_info.h"

namespace quarn {

struct DisplayScale {
  uint16_t level = 0;  // raw counts
  uint16_t span = 0;
};

// Copy of `record` with the object parameters (and, when given, the display
// level/span and the frame rate) replaced, in the record's own byte order.
// Every other byte stays; a record too short to hold the display scale or
// the frame rate keeps it out. Throws EngineError when the record is too
// short for the object parameters.
std::vector<uint8_t> patch_camera_info(const std::vector<uint8_t>& record, const ObjectParameters& parameters,
                                       std::optional<DisplayScale> scale,
                                       std::optional<uint16_t> frame_rate = std::nullopt);

// A complete little-endian record (2476 bytes) with every field of `info`.
std::vector<uint8_t> build_camera_info(const CameraInfo& info);

// The 32-byte geometry header that starts a raw-data record (little-endian).
std::vector<uint8_t> raw_data_geometry(int width, int height);

// A raw-data record: geometry header and little-endian 16-bit counts.
std::vector<uint8_t> build_raw_data(int width, int height, const std::vector<uint16_t>& raw);

}  // namespace quarn
