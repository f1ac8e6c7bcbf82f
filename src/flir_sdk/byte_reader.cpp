/*
 * Reads integers of either byte order and clipped text from a buffer, checking the range before
 * any byte is touched.
 */
#include "flir_sdk/byte_reader.h"

#include <algorithm>

namespace flir_sdk {

std::optional<uint8_t> ByteReader::u8(uint64_t offset) const {
  if (!contains(offset, 1)) return std::nullopt;
  return bytes_[offset];
}

std::optional<uint16_t> ByteReader::u16(uint64_t offset, bool little_endian) const {
  if (!contains(offset, 2)) return std::nullopt;
  const uint16_t b0 = bytes_[offset], b1 = bytes_[offset + 1];
  // The bytes 12 34 (hex) read as 0x3412 in little-endian order and 0x1234 in big-endian order.
  return static_cast<uint16_t>(little_endian ? (b0 | b1 << 8) : (b0 << 8 | b1));
}

std::optional<uint32_t> ByteReader::u32(uint64_t offset, bool little_endian) const {
  if (!contains(offset, 4)) return std::nullopt;
  uint32_t value = 0;
  for (int k = 0; k < 4; ++k) {
    // The most significant byte goes in first, which in little-endian order is the last one.
    const uint32_t byte = bytes_[offset + (little_endian ? 3 - k : k)];
    value = value << 8 | byte;
  }
  return value;
}

std::string_view ByteReader::text_clipped(uint64_t offset, uint64_t length) const {
  if (offset >= size()) return {};
  // The test above keeps this subtraction from wrapping. With 10 bytes, offset 8 and length 5 give
  // 2 bytes.
  const uint64_t available = std::min(length, size() - offset);
  return {reinterpret_cast<const char*>(bytes_.data() + offset), static_cast<size_t>(available)};
}

}  // namespace flir_sdk
