/*
 * Reads integers and doubles from a byte window: the typed reads all pass through sub(), which
 * throws when the range leaves the view, while slice() clips the range instead.
 */
#include "fff_parser/byte_view.h"

#include <algorithm>
#include <bit>
#include <string>

namespace fff_parser {

ByteView ByteView::sub(std::uint64_t offset, std::uint64_t length) const {
  if (!contains(offset, length)) {
    throw ByteRangeError("read of " + std::to_string(length) + " bytes at " + std::to_string(offset) +
                         " leaves a view of " + std::to_string(size()) + " bytes");
  }
  return ByteView(bytes_.subspan(offset, length));
}

ByteView ByteView::slice(std::uint64_t begin, std::uint64_t end) const {
  // With 10 bytes, slice(8, 20) gives the last 2, and slice(12, 20) clips both ends to 10 and is
  // empty.
  const std::uint64_t first = std::min(begin, size());
  const std::uint64_t last = std::min(end, size());
  if (last <= first) return ByteView();
  return ByteView(bytes_.subspan(first, last - first));
}

bool ByteView::starts_with(std::span<const std::uint8_t> prefix) const {
  // The size test comes first because equal() reads as many bytes as the prefix has.
  return prefix.size() <= size() && std::equal(prefix.begin(), prefix.end(), bytes_.begin());
}

std::uint8_t ByteView::u8(std::uint64_t offset) const {
  return sub(offset, 1).bytes_[0];
}

std::uint16_t ByteView::u16(std::uint64_t offset, ByteOrder order) const {
  return static_cast<std::uint16_t>(read_unsigned(offset, 2, order));
}

std::uint32_t ByteView::u32(std::uint64_t offset, ByteOrder order) const {
  return static_cast<std::uint32_t>(read_unsigned(offset, 4, order));
}

double ByteView::f64_le(std::uint64_t offset) const {
  return std::bit_cast<double>(read_unsigned(offset, 8, ByteOrder::LITTLE));
}

std::uint64_t ByteView::read_unsigned(std::uint64_t offset, unsigned width, ByteOrder order) const {
  const std::span<const std::uint8_t> field = sub(offset, width).bytes_;
  std::uint64_t value = 0;
  for (unsigned i = 0; i < width; ++i) {
    // Picks the most significant byte first. For the bytes 0x34 0x12, LITTLE takes index 1 then 0
    // and gives 0x1234; BIG gives 0x3412.
    const unsigned byte_index = order == ByteOrder::BIG ? i : width - 1 - i;
    value = (value << 8) | field[byte_index];
  }
  return value;
}

}  // namespace fff_parser
