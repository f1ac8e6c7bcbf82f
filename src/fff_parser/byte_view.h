// The only way the FFF metadata reader touches bytes: a read-only, non-owning
// window with explicit byte order. Offsets and lengths are unsigned 64-bit and
// every bound test is written so that no sum can wrap around.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

namespace fff_parser {

enum class ByteOrder { BIG, LITTLE };

// A read outside the view. The decoders test bounds before they read, so this
// escaping means a decoder bug rather than a malformed file.
class ByteRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class ByteView {
 public:
  ByteView() = default;
  explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint64_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // True when [offset, offset + length) lies wholly inside the view.
  bool contains(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size() && length <= size() - offset;
  }

  // The bytes [offset, offset + length); throws ByteRangeError outside the view.
  ByteView sub(std::uint64_t offset, std::uint64_t length) const;

  // The bytes [begin, end) cut off at the end of the view; empty when
  // end <= begin. Never throws.
  ByteView slice(std::uint64_t begin, std::uint64_t end) const;

  bool starts_with(std::span<const std::uint8_t> prefix) const;

  // Checked reads; each throws ByteRangeError when its bytes leave the view.
  std::uint8_t u8(std::uint64_t offset) const;
  std::uint16_t u16(std::uint64_t offset, ByteOrder order) const;
  std::uint32_t u32(std::uint64_t offset, ByteOrder order) const;
  double f64_le(std::uint64_t offset) const;

 private:
  std::uint64_t read_unsigned(std::uint64_t offset, unsigned width, ByteOrder order) const;

  std::span<const std::uint8_t> bytes_;
};

}  // namespace fff_parser
