// Codec of the FFF measurement record (type 0x21): the tool definitions a
// camera stores. Results are never stored there; they are recomputed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarn::records {

enum class ToolType : uint16_t {
  spot = 1,
  box = 2,
  ellipse = 3,
  line = 4,
  endpoint = 5,
  alarm = 6,
  reference = 7,
  delta = 8,
};

struct MeasurementTool {
  uint16_t type = 0;
  uint16_t id = 0;
  std::vector<int16_t> params;      // pixel coordinates, for all but references
  float reference_kelvin = 0.0f;    // reference tools keep one float instead
  std::string label;                // UTF-8
  std::array<uint16_t, 3> flags{};  // kept as found, written back unchanged
  std::array<float, 3> local{};     // tool-local emissivity, distance, reflected K
};

// An entry's size, and the lengths of its parameters and label in it, are
// 16-bit fields: an entry holds at most this many bytes.
inline constexpr size_t kMaxEntryBytes = 0xFFFF;

// Tools in record order. Malformed entries end the list; never throws.
std::vector<MeasurementTool> decode_measurement_record(std::span<const uint8_t> record);

// Bytes the tool's entry takes in an encoded record (header, parameters,
// label as NUL-terminated UTF-16).
size_t encoded_entry_size(const MeasurementTool& tool);

// A record the decoder reads back to the same tools, little-endian. Throws
// EngineError(ErrorCode::invalid_argument) for a tool whose entry exceeds
// kMaxEntryBytes rather than write a size field that does not hold it (the
// measurement setters refuse such values first).
std::vector<uint8_t> encode_measurement_record(const std::vector<MeasurementTool>& tools);

}  // namespace quarn::records
