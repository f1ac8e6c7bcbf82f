// Directory fields of the records this engine writes itself, as cameras
// write them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "container/fff_block.h"

namespace quarn::written_records {

inline constexpr uint32_t kCameraInfoVersion = 0x6F;
inline constexpr uint32_t kRawDataVersion = 0x65;
inline constexpr uint32_t kMeasurementVersion = 0x105;
inline constexpr uint32_t kPaletteVersion = 0x69;
inline constexpr uint16_t kRawLittleEndian = 2;  // raw-data subtypes
inline constexpr uint16_t kRawJpegLs = 4;

inline FffRecord make(uint16_t type, uint16_t subtype, uint32_t version, std::vector<uint8_t> bytes) {
  FffRecord record;
  record.type = type;
  record.subtype = subtype;
  record.version = version;
  record.index_id = 1;
  record.bytes = std::move(bytes);
  return record;
}

}  // namespace quarn::written_records
