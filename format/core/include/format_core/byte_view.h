// The only way the readers touch bytes from outside: a non-owning, read-only
// view with an explicit byte order and a cursor. Every read and every
// narrowing checks offset + size in 64-bit arithmetic and throws
// ByteRangeError naming what was cut off, so a forgotten check cannot exist.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "format_core/format_error.h"

namespace quarn {

enum class ByteOrder { little, big };

// count * element_size, throwing FormatError on overflow.
uint64_t checked_byte_count(uint64_t count, uint64_t element_size);

class ByteView {
 public:
  ByteView() = default;
  explicit ByteView(std::span<const uint8_t> bytes, ByteOrder order = ByteOrder::little) noexcept
      : bytes_(bytes), order_(order) {}

  size_t size() const noexcept { return bytes_.size(); }
  bool empty() const noexcept { return bytes_.empty(); }
  std::span<const uint8_t> bytes() const noexcept { return bytes_; }
  ByteOrder order() const noexcept { return order_; }
  ByteView with_order(ByteOrder order) const noexcept { return ByteView(bytes_, order); }

  // Narrowing; the result starts with its cursor at 0 and keeps the order.
  ByteView sub_view(uint64_t offset, uint64_t size) const;
  ByteView sub_view_from(uint64_t offset) const;  // to the end
  bool contains(uint64_t offset, uint64_t size) const noexcept;
  // The bytes [begin, end) cut off at the end of the view; empty when
  // end <= begin. Never throws.
  ByteView clipped(uint64_t begin, uint64_t end) const noexcept;

  // Reads at an absolute offset; the cursor does not move.
  uint8_t u8_at(uint64_t offset) const;
  uint16_t u16_at(uint64_t offset) const;
  uint32_t u32_at(uint64_t offset) const;
  int16_t i16_at(uint64_t offset) const { return static_cast<int16_t>(u16_at(offset)); }
  int32_t i32_at(uint64_t offset) const { return static_cast<int32_t>(u32_at(offset)); }
  float f32_at(uint64_t offset) const;
  double f64_at(uint64_t offset) const;
  // Fixed-size text field: cut at the first NUL.
  std::string text_at(uint64_t offset, uint64_t size) const;
  bool starts_with(std::span<const uint8_t> magic, uint64_t offset = 0) const noexcept;
  // out.size() consecutive u16 values from offset, checked once.
  void u16_array_at(uint64_t offset, std::span<uint16_t> out) const;

  // Cursor reads.
  uint64_t position() const noexcept { return position_; }
  uint64_t remaining() const noexcept { return bytes_.size() - position_; }
  void seek(uint64_t position);
  void skip(uint64_t count);
  uint8_t read_u8();
  uint16_t read_u16();
  uint32_t read_u32();
  ByteView read_view(uint64_t size);

 private:
  void require(uint64_t offset, uint64_t size) const;
  uint64_t read_uint(uint64_t offset, unsigned width) const;

  std::span<const uint8_t> bytes_;
  ByteOrder order_ = ByteOrder::little;
  uint64_t position_ = 0;
};

}  // namespace quarn
