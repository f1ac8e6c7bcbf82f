// The checked byte view and the byte writer.
#include "format_core/byte_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include "format_core/byte_writer.h"

namespace quarn {
namespace {

// The largest offset or length: adding even a small number to it wraps around, which a bounds
// check done by plain addition would miss.
constexpr uint64_t kMax64 = std::numeric_limits<uint64_t>::max();

TEST(ByteView, ReadsBothByteOrdersAndRefusesEveryReadPastTheEnd) {
  // Offsets 0 to 3 hold the integers, 4 to 7 the float 1.0 in little-endian order, and 8 to 11
  // text with a zero byte at 10.
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x80, 0x3F, 'a', 'b', 0, 'c'};
  const ByteView little(bytes, ByteOrder::little);
  const ByteView big(bytes, ByteOrder::big);
  EXPECT_EQ(little.u16_at(0), 0x0201);
  EXPECT_EQ(big.u16_at(0), 0x0102);
  EXPECT_EQ(little.u32_at(0), 0x04030201u);
  EXPECT_EQ(big.u32_at(0), 0x01020304u);
  EXPECT_FLOAT_EQ(little.f32_at(4), 1.0f);
  // The text ends at the zero byte, so the 'c' after it is dropped although it lies inside the
  // four bytes asked for.
  EXPECT_EQ(little.text_at(8, 4), "ab");
  std::vector<uint16_t> pair(2);
  big.u16_array_at(0, pair);
  EXPECT_EQ(pair, (std::vector<uint16_t>{0x0102, 0x0304}));
  const std::vector<uint8_t> one = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
  // No order is given here; the bytes only make 1.0 when read little-endian, so that is the
  // default.
  EXPECT_EQ(ByteView(one).f64_at(0), 1.0);

  for (auto read : std::initializer_list<std::function<void()>>{
           [&] { little.u32_at(9); }, [&] { little.u8_at(12); }, [&] { little.sub_view(4, 9); },
           [&] { little.sub_view(kMax64, 2); }, [&] { little.sub_view(2, kMax64); },
           [&] { little.sub_view_from(13); }, [&] { little.text_at(10, 3); },
           [&] { little.f64_at(kMax64 - 3); }, [&] { ByteView().u8_at(0); },
           [&] {
             // Seven 16-bit values need 14 bytes and the view has 12, so the whole array read is
             // refused.
             std::vector<uint16_t> out(7);
             little.u16_array_at(0, out);
           }}) {
    EXPECT_THROW(read(), ByteRangeError);
  }
  // An empty view that starts exactly at the end is allowed; only offsets beyond the end fail.
  EXPECT_EQ(little.sub_view(12, 0).size(), 0u);
}

TEST(ByteView, ContainsRejectsRangesThatWouldWrapAround) {
  const std::vector<uint8_t> bytes(9);
  const ByteView view(bytes);
  EXPECT_TRUE(view.contains(0, 9));
  EXPECT_TRUE(view.contains(9, 0));
  EXPECT_FALSE(view.contains(10, 0));
  EXPECT_FALSE(view.contains(5, 5));
  // As a 64-bit sum, 1 + kMax64 is 0 and kMax64 + 2 is 1; both are below 9, so a check on the sum
  // would accept them.
  EXPECT_FALSE(view.contains(1, kMax64));
  EXPECT_FALSE(view.contains(kMax64, 2));
}

TEST(ByteView, NarrowingReadsRelativeToTheNewStartAndKeepsTheOrder) {
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
  const ByteView view(bytes, ByteOrder::big);
  const ByteView sub = view.sub_view(4, 3);
  EXPECT_EQ(sub.order(), ByteOrder::big);
  EXPECT_EQ(sub.u16_at(0), 0x0506);
  // Offset 3 would be byte 7 of the parent, which exists, but the narrowed view ends after its own
  // three bytes.
  EXPECT_THROW(sub.u8_at(3), ByteRangeError);
  const std::vector<uint8_t> prefix{0x05, 0x06};
  EXPECT_TRUE(sub.starts_with(prefix));
  EXPECT_FALSE(view.starts_with(prefix));

  // clipped cuts at the end and never throws.
  EXPECT_EQ(view.clipped(7, 100).size(), 2u);
  EXPECT_EQ(view.clipped(7, 100).u8_at(0), 0x08);
  EXPECT_EQ(view.clipped(7, 100).order(), ByteOrder::big);
  // The second argument is an end offset, not a length: 5 to 3 is a reversed range and gives an
  // empty view.
  EXPECT_TRUE(view.clipped(5, 3).empty());
  EXPECT_TRUE(view.clipped(50, 60).empty());
  EXPECT_TRUE(view.clipped(kMax64, kMax64).empty());
}

TEST(ByteView, CursorReadsAdvanceAndAFailedReadDoesNotMove) {
  const std::vector<uint8_t> bytes = {0x00, 0x02, 0xAA, 0xBB, 0xCC};
  ByteView view(bytes, ByteOrder::big);
  EXPECT_EQ(view.read_u16(), 2);
  ByteView rest = view.read_view(2);
  EXPECT_EQ(rest.order(), ByteOrder::big);
  EXPECT_EQ(rest.u16_at(0), 0xAABB);
  EXPECT_EQ(view.remaining(), 1u);
  // Two bytes and then a view of two have been read, so one is left; the refused read keeps the
  // position at 4.
  EXPECT_THROW(view.read_u16(), ByteRangeError);
  EXPECT_EQ(view.position(), 4u);
}

TEST(ByteView, CountTimesSizeOverflowIsCaught) {
  EXPECT_EQ(checked_byte_count(1000, 32), 32000u);
  // 2^62 * 8 is 2^65, which wraps to 0 in 64 bits and would pass as a tiny size.
  EXPECT_THROW(checked_byte_count(uint64_t{1} << 62, 8), FormatError);
}

TEST(ByteWriter, WritesFieldsInItsOrderAndPatchesOnlyInside) {
  ByteWriter out(ByteOrder::big);
  out.u16(0x0102);
  out.u32(0x03040506);
  out.text("FLIR", 6);
  // Patching overwrites the first two bytes in place without adding any, and uses the writer's
  // byte order.
  out.put_u16_at(0, 0xA0B0);
  EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0xA0, 0xB0, 3, 4, 5, 6, 'F', 'L', 'I', 'R', 0, 0}));
  // The writer holds 12 bytes and a 32-bit patch at 10 would end at 14; it must throw and not
  // extend the buffer.
  EXPECT_THROW(out.put_u32_at(10, 1), std::out_of_range);
  ByteWriter little(ByteOrder::little);
  little.f32(1.0f);
  EXPECT_FLOAT_EQ(ByteView(little.bytes()).f32_at(0), 1.0f);
}

}  // namespace
}  // namespace quarn
