/*
 * Cuts an FFF block into complete APP1 segments, marker and length included, each with an index
 * from which join_flir_app1 can restore the order.
 */
#include "container/flir_app1_writer.h"

#include <algorithm>

#include "base/engine_error.h"
#include "format_core/byte_writer.h"

namespace quarn {

std::vector<std::vector<uint8_t>> split_into_flir_app1(std::span<const uint8_t> fff, size_t payload) {
  constexpr size_t kHeader = 8;  // "FLIR\0", version, index, last index
  // The 16-bit segment length counts its own two bytes and the chunk header, leaving at most 65525
  // bytes of data.
  if (payload == 0 || payload > 65535 - 2 - kHeader)
    throw EngineError(ErrorCode::invalid_argument, "invalid FLIR segment payload size");
  // Rounds up: 150000 bytes at 65525 each need three segments, the last holding 18950. An empty
  // block still gives one segment without data.
  size_t count = std::max<size_t>(1, (fff.size() + payload - 1) / payload);
  // Index and last index are single bytes, so 256 segments, numbered 0 to 255, are the limit.
  if (count > 256) throw EngineError(ErrorCode::file_write, "FFF block too large for a radiometric JPEG");

  std::vector<std::vector<uint8_t>> segments;
  for (size_t index = 0; index < count; ++index) {
    size_t begin = index * payload;
    size_t size = std::min(payload, fff.size() - std::min(begin, fff.size()));
    ByteWriter out(ByteOrder::big);
    out.u8(0xFF);
    out.u8(0xE1);
    out.u16(static_cast<uint16_t>(2 + kHeader + size));
    out.append(std::vector<uint8_t>{'F', 'L', 'I', 'R', 0, 1});
    out.u8(static_cast<uint8_t>(index));
    out.u8(static_cast<uint8_t>(count - 1));
    out.append(fff.subspan(std::min(begin, fff.size()), size));
    segments.push_back(out.take());
  }
  return segments;
}

}  // namespace quarn
