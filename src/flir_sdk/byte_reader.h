#pragma once
// Bounds-checked reads from a byte buffer: every read of bytes outside the
// buffer gives nothing instead of touching memory.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace flir_sdk {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint64_t size() const { return bytes_.size(); }
  // True when [offset, offset + length) lies inside the buffer.
  bool contains(uint64_t offset, uint64_t length) const {
    return offset <= size() && length <= size() - offset;
  }
  std::optional<uint8_t> u8(uint64_t offset) const;
  std::optional<uint16_t> u16(uint64_t offset, bool little_endian) const;
  std::optional<uint32_t> u32(uint64_t offset, bool little_endian) const;
  // The bytes [offset, offset + length) cut short at the end of the buffer.
  std::string_view text_clipped(uint64_t offset, uint64_t length) const;

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace flir_sdk
