/*
 * Reads numbers, text and sub-ranges from a span of bytes in a chosen byte order, checking each
 * range first. Fixed-width reads go through read_uint, whose call to require throws ByteRangeError
 * when the range does not fit. The sequential reads use the matching read at position_ and advance
 * only once it has succeeded, so a failed read leaves the position where it was. Derived views
 * share the same bytes and inherit the byte order.
 */
#include "format_core/byte_view.h"

#include <algorithm>

#include <bit>
#include <cstring>
#include <limits>

namespace quarn {

namespace {

[[noreturn]] void throw_truncated(uint64_t offset, uint64_t size, uint64_t available) {
  throw ByteRangeError("needs " + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                       " of " + std::to_string(available) + "; the file may be truncated");
}

}  // namespace

uint64_t checked_byte_count(uint64_t count, uint64_t element_size) {
  // Dividing the limit avoids the very overflow being tested for: with 2-byte elements a count of
  // 2^63 exceeds (2^64 - 1) / 2 and throws. An element size of 0 skips the division and gives 0.
  if (element_size != 0 && count > std::numeric_limits<uint64_t>::max() / element_size) {
    throw FormatError("size " + std::to_string(count) + " x " + std::to_string(element_size) + " overflows");
  }
  return count * element_size;
}

bool ByteView::contains(uint64_t offset, uint64_t size) const noexcept {
  // Subtracting keeps offset + size from wrapping round near 2^64. Of 10 bytes, offset 8 with size
  // 3 fails (3 > 2), while offset 10 with size 0 is still inside.
  return offset <= bytes_.size() && size <= bytes_.size() - offset;
}

void ByteView::require(uint64_t offset, uint64_t size) const {
  if (!contains(offset, size)) throw_truncated(offset, size, bytes_.size());
}

// Never throws, unlike sub_view: both ends are cut to the bytes held, so 6 to 20 of 10 bytes gives
// the last 4, and a reversed range gives an empty view.
ByteView ByteView::clipped(uint64_t begin, uint64_t end) const noexcept {
  const uint64_t first = std::min<uint64_t>(begin, bytes_.size());
  const uint64_t last = std::min<uint64_t>(end, bytes_.size());
  if (last <= first) return ByteView({}, order_);
  return ByteView(bytes_.subspan(first, last - first), order_);
}

ByteView ByteView::sub_view(uint64_t offset, uint64_t size) const {
  require(offset, size);
  return ByteView(bytes_.subspan(offset, size), order_);
}

ByteView ByteView::sub_view_from(uint64_t offset) const {
  require(offset, 0);
  return ByteView(bytes_.subspan(offset), order_);
}

uint64_t ByteView::read_uint(uint64_t offset, unsigned width) const {
  require(offset, width);
  uint64_t value = 0;
  for (unsigned i = 0; i < width; ++i) {
    // Bytes 12 34 (hex) read as 0x1234 in big-endian order and 0x3412 in little. The width must
    // stay at 8 or less, or the shift would reach the size of the type.
    const unsigned shift = order_ == ByteOrder::little ? 8 * i : 8 * (width - 1 - i);
    value |= static_cast<uint64_t>(bytes_[offset + i]) << shift;
  }
  return value;
}

uint8_t ByteView::u8_at(uint64_t offset) const {
  return static_cast<uint8_t>(read_uint(offset, 1));
}
uint16_t ByteView::u16_at(uint64_t offset) const {
  return static_cast<uint16_t>(read_uint(offset, 2));
}
uint32_t ByteView::u32_at(uint64_t offset) const {
  return static_cast<uint32_t>(read_uint(offset, 4));
}
float ByteView::f32_at(uint64_t offset) const {
  return std::bit_cast<float>(u32_at(offset));
}
double ByteView::f64_at(uint64_t offset) const {
  return std::bit_cast<double>(read_uint(offset, 8));
}

std::string ByteView::text_at(uint64_t offset, uint64_t size) const {
  // The whole field must be in range, even when a zero byte ends the text early.
  require(offset, size);
  std::string text;
  for (uint64_t i = 0; i < size && bytes_[offset + i] != 0; ++i)
    text.push_back(static_cast<char>(bytes_[offset + i]));
  return text;
}

bool ByteView::starts_with(std::span<const uint8_t> magic, uint64_t offset) const noexcept {
  if (!contains(offset, magic.size())) return false;
  // An empty pattern matches at an offset within range, and returning here keeps a possibly null
  // pointer from memcmp.
  if (magic.empty()) return true;
  return std::memcmp(bytes_.subspan(offset, magic.size()).data(), magic.data(), magic.size()) == 0;
}

void ByteView::u16_array_at(uint64_t offset, std::span<uint16_t> out) const {
  require(offset, checked_byte_count(out.size(), 2));
  const auto source = bytes_.subspan(offset, out.size() * 2);
  // A whole frame of counts goes through here: copy when the byte order is
  // the machine's, swap in place otherwise (both vectorise).
  std::memcpy(out.data(), source.data(), source.size());
  const bool native = (order_ == ByteOrder::little) == (std::endian::native == std::endian::little);
  if (!native) {
    // The operands widen to int, so the cast is what drops the excess: 0x1234 becomes 0x123412,
    // then 0x3412.
    for (uint16_t& value : out) value = static_cast<uint16_t>((value >> 8) | (value << 8));
  }
}

void ByteView::seek(uint64_t position) {
  // The end itself is a valid position; only a later read of one or more bytes there throws.
  require(position, 0);
  position_ = position;
}

void ByteView::skip(uint64_t count) {
  require(position_, count);
  position_ += count;
}

uint8_t ByteView::read_u8() {
  const uint8_t value = u8_at(position_);
  position_ += 1;
  return value;
}

uint16_t ByteView::read_u16() {
  const uint16_t value = u16_at(position_);
  position_ += 2;
  return value;
}

uint32_t ByteView::read_u32() {
  const uint32_t value = u32_at(position_);
  position_ += 4;
  return value;
}

ByteView ByteView::read_view(uint64_t size) {
  ByteView view = sub_view(position_, size);
  position_ += size;
  return view;
}

}  // namespace quarn
