// The raw counts' range and tally against a plain loop, for lengths around
// the vector width and for extremes in the vector part and in the tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/raw_counts.h"

namespace quarn {
namespace {

// Builds repeatable counts between 30000 and 30022 with one planted extreme; the test then
// compares raw_range and count_raw with standard algorithms. The tally depends on the range: its
// first bin stands for range.low.
std::vector<uint16_t> counts_of(size_t length, size_t extreme_at, uint16_t extreme) {
  std::vector<uint16_t> counts(length);
  for (size_t i = 0; i < length; ++i) counts[i] = static_cast<uint16_t>(30000 + (i * 7919) % 23);
  if (extreme_at < length) counts[extreme_at] = extreme;
  return counts;
}

TEST(RawCounts, RangeAndTallyEqualAPlainLoop) {
  struct Case {
    size_t length;
    size_t extreme_at;
    uint16_t extreme;
  };
  // Lengths 15, 16, 17 and 33 lie around multiples of 16, with extremes in the first, last and
  // leftover positions. 32767 and 32768 straddle the sign bit and catch signed comparisons.
  const Case cases[] = {
      {1, 0, 0},   {1, 0, 65535},   {7, 3, 65535},  {15, 14, 0},    {16, 0, 65535}, {16, 15, 0},
      {17, 16, 0}, {33, 32, 65535}, {33, 5, 32767}, {33, 5, 32768}, {1000, 999, 1}, {1000, 512, 65534},
  };
  for (const Case& c : cases) {
    const std::vector<uint16_t> counts = counts_of(c.length, c.extreme_at, c.extreme);
    const auto [low, high] = std::minmax_element(counts.begin(), counts.end());
    const RawRange range = raw_range(counts);
    EXPECT_EQ(range.low, *low) << c.length << " " << c.extreme_at;
    EXPECT_EQ(range.high, *high) << c.length << " " << c.extreme_at;

    const std::vector<uint32_t> tally = count_raw(counts, range);
    // Both ends are included: with 32767 planted over a low of 30000 there are 2768 bins.
    ASSERT_EQ(tally.size(), static_cast<size_t>(*high - *low) + 1);
    for (uint16_t value : {*low, *high, counts[c.length / 2]})
      EXPECT_EQ(tally[value - *low], static_cast<uint32_t>(std::count(counts.begin(), counts.end(), value)));
    uint64_t total = 0;
    for (uint32_t n : tally) total += n;
    EXPECT_EQ(total, c.length);
  }
  // Empty input gives 0 and 0.
  EXPECT_EQ(raw_range({}).low, 0);
  EXPECT_EQ(raw_range({}).high, 0);
}

}  // namespace
}  // namespace quarn
