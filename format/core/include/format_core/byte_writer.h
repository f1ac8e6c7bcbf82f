// Growing byte buffer with an explicit byte order, for writing FFF blocks and
// JPEG segments. Patching writes (put_*_at) check their offset.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "format_core/byte_view.h"

namespace quarn {

class ByteWriter {
 public:
  explicit ByteWriter(ByteOrder order = ByteOrder::little) noexcept : order_(order) {}
  // Starts from existing bytes, to patch them.
  ByteWriter(std::vector<uint8_t> bytes, ByteOrder order) noexcept
      : bytes_(std::move(bytes)), order_(order) {}

  ByteOrder order() const noexcept { return order_; }
  void set_order(ByteOrder order) noexcept { order_ = order; }
  size_t size() const noexcept { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const noexcept { return bytes_; }
  std::vector<uint8_t> take() noexcept { return std::move(bytes_); }

  void u8(uint8_t value) { bytes_.push_back(value); }
  void u16(uint16_t value) { put_uint(value, 2); }
  void u32(uint32_t value) { put_uint(value, 4); }
  void i16(int16_t value) { u16(static_cast<uint16_t>(value)); }
  void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
  void f32(float value);
  void f64(double value);
  void append(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  // Text in a fixed-size field, NUL padded (cut to size - 1 characters).
  void text(std::string_view text, size_t field_size);
  void zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }

  // Overwrite earlier bytes; throws std::out_of_range past the end (a
  // writer's bug, not damaged input).
  void put_u16_at(size_t offset, uint16_t value);
  void put_u32_at(size_t offset, uint32_t value);
  void put_text_at(size_t offset, std::string_view text, size_t field_size);

 private:
  void put_uint(uint64_t value, unsigned width);
  void patch(size_t offset, uint64_t value, unsigned width);

  std::vector<uint8_t> bytes_;
  ByteOrder order_;
};

}  // namespace quarn
