// Decoder of the raw-data record (FFF type 1): a 32-byte geometry header and
// the counts, uncompressed 16-bit (either byte order), 16-bit PNG or JPEG-LS.
#pragma once

#include <cstdint>
#include <vector>

#include "container/fff_block.h"
#include "records/camera_info.h"

namespace quarn {

// Largest raw image side the engine accepts (cameras have at most a few
// thousand pixels a side); bounds what a small hostile file can make it allocate.
inline constexpr int kMaxRawSide = 8192;

struct RawImage {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> counts;  // row-major, top row first
};

// `camera` helps decide the sample order of PNG data, and a compressed
// (PNG, JPEG-LS) payload is decoded only when the record's geometry agrees
// with the camera's width and height (where the camera record states them).
// Throws EngineError: ErrorCode::corrupt for a bad geometry or data that does
// not match it, ErrorCode::unsupported for an encoding the engine does not decode.
RawImage decode_raw_data(const FffRecord& record, const CameraInfo& camera);
// The same into `image`, reusing its buffer for uncompressed and JPEG-LS
// counts (a sequence's frames). `image` is undefined after a throw.
void decode_raw_data_into(const FffRecord& record, const CameraInfo& camera, RawImage& image);

// Most cameras write 16-bit PNG samples little-endian although PNG defines
// them big-endian, and not all do. Decides by which reading fits the camera's
// own raw statistics: more samples inside its measurable raw range, then the
// median nearer its display level; swapping when nothing tells them apart.
bool png_samples_need_swap(const std::vector<uint16_t>& as_stored, const CameraInfo& camera);

}  // namespace quarn
