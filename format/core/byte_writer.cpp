/*
 * Builds an output buffer in a chosen byte order and overwrites fields already in it. put_uint
 * makes room at the end and lets patch fill it, while the methods that take an offset never grow
 * the buffer and throw std::out_of_range when the field does not fit.
 */
#include "format_core/byte_writer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace quarn {

void ByteWriter::put_uint(uint64_t value, unsigned width) {
  bytes_.resize(bytes_.size() + width);
  patch(bytes_.size() - width, value, width);
}

void ByteWriter::patch(size_t offset, uint64_t value, unsigned width) {
  if (offset > bytes_.size() || width > bytes_.size() - offset) {
    throw std::out_of_range("write past the end of the output buffer");
  }
  for (unsigned i = 0; i < width; ++i) {
    const unsigned shift = order_ == ByteOrder::little ? 8 * i : 8 * (width - 1 - i);
    // Bits above the width are dropped silently: 0x12345 at width 2 stores 0x2345.
    bytes_[offset + i] = static_cast<uint8_t>(value >> shift);
  }
}

void ByteWriter::f32(float value) {
  u32(std::bit_cast<uint32_t>(value));
}
void ByteWriter::f64(double value) {
  put_uint(std::bit_cast<uint64_t>(value), 8);
}

void ByteWriter::text(std::string_view text, size_t field_size) {
  if (field_size == 0) return;
  // One byte is kept for a closing zero: "ABCDE" in a field of 4 becomes "ABC" and a zero.
  const size_t used = std::min(text.size(), field_size - 1);
  bytes_.insert(bytes_.end(), text.begin(), text.begin() + used);
  zeros(field_size - used);
}

void ByteWriter::put_u16_at(size_t offset, uint16_t value) {
  patch(offset, value, 2);
}
void ByteWriter::put_u32_at(size_t offset, uint32_t value) {
  patch(offset, value, 4);
}

void ByteWriter::put_text_at(size_t offset, std::string_view text, size_t field_size) {
  if (offset > bytes_.size() || field_size > bytes_.size() - offset) {
    throw std::out_of_range("write past the end of the output buffer");
  }
  if (field_size == 0) return;
  const size_t used = std::min(text.size(), field_size - 1);
  std::copy_n(text.begin(), used, bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  // Clears the rest of the field so that nothing of a longer earlier text remains.
  std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset + used), field_size - used, uint8_t{0});
}

}  // namespace quarn
