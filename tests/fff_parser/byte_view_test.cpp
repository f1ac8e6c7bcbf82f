/*
 * Checks bounds and byte order of a view over nine bytes whose values are their offsets plus one,
 * so a read at a wrong place shows in the result. Reads and sub throw when the range does not fit,
 * while slice shortens it instead. Offsets near the 64-bit maximum check that the sum of offset
 * and length cannot wrap around.
 */
#include "fff_parser/byte_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace fff_parser {
namespace {

constexpr std::uint64_t MAX64 = std::numeric_limits<std::uint64_t>::max();

const std::vector<std::uint8_t> BYTES{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

TEST(ByteViewTest, ContainsRejectsRangesThatWouldWrapAround) {
  const ByteView view(BYTES);
  EXPECT_TRUE(view.contains(0, 9));
  EXPECT_TRUE(view.contains(9, 0));
  EXPECT_FALSE(view.contains(10, 0));
  EXPECT_FALSE(view.contains(5, 5));
  // 1 + MAX64 wraps to 0 and MAX64 + 2 wraps to 1, so a plain test of offset + length against the
  // size would accept both.
  EXPECT_FALSE(view.contains(1, MAX64));
  EXPECT_FALSE(view.contains(MAX64, 2));
}

TEST(ByteViewTest, ReadsBothByteOrders) {
  const ByteView view(BYTES);
  EXPECT_EQ(view.u16(0, ByteOrder::BIG), 0x0102);
  EXPECT_EQ(view.u16(0, ByteOrder::LITTLE), 0x0201);
  EXPECT_EQ(view.u32(5, ByteOrder::BIG), 0x06070809u);
  EXPECT_EQ(view.u32(5, ByteOrder::LITTLE), 0x09080706u);
}

TEST(ByteViewTest, ReadsLittleEndianDouble) {
  // The bytes form 0x3FF0000000000000, the IEEE 754 pattern of 1.0.
  const std::vector<std::uint8_t> bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
  EXPECT_EQ(ByteView(bytes).f64_le(0), 1.0);
}

TEST(ByteViewTest, ReadsPastTheEndThrowInsteadOfReading) {
  const ByteView view(BYTES);
  EXPECT_THROW(view.u8(9), ByteRangeError);
  // Four bytes from 6 would need offset 9, one past the last.
  EXPECT_THROW(view.u32(6, ByteOrder::BIG), ByteRangeError);
  EXPECT_THROW(view.f64_le(2), ByteRangeError);
  EXPECT_THROW(view.u16(MAX64, ByteOrder::BIG), ByteRangeError);
  EXPECT_THROW(view.sub(3, MAX64 - 1), ByteRangeError);
  EXPECT_THROW(ByteView().u8(0), ByteRangeError);
}

TEST(ByteViewTest, SliceCutsAtTheEndAndIsEmptyWhenReversed) {
  const ByteView view(BYTES);
  EXPECT_EQ(view.slice(7, 100).size(), 2u);
  EXPECT_EQ(view.slice(7, 100).u8(0), 0x08);
  EXPECT_TRUE(view.slice(5, 3).empty());
  EXPECT_TRUE(view.slice(50, 60).empty());
  EXPECT_TRUE(view.slice(MAX64, MAX64).empty());
}

TEST(ByteViewTest, SubViewReadsRelativeToItsStart) {
  const ByteView sub = ByteView(BYTES).sub(4, 3);
  EXPECT_EQ(sub.size(), 3u);
  EXPECT_EQ(sub.u8(0), 0x05);
  // The parent still has a byte there, 0x08, but the limit is that of the sub-view.
  EXPECT_THROW(sub.u8(3), ByteRangeError);
  const std::vector<std::uint8_t> prefix{0x05, 0x06};
  EXPECT_TRUE(sub.starts_with(prefix));
  EXPECT_FALSE(ByteView(BYTES).starts_with(prefix));
}

}  // namespace
}  // namespace fff_parser
