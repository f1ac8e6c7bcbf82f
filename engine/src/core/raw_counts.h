#pragma once
// Counting an image's raw detector counts: their range and how often each
// occurs. Statistics and the colour distributions start from these counts,
// so they run once per loaded image and are written for speed.
#include <cstdint>
#include <span>
#include <vector>

namespace quarn {

struct RawRange {
  uint16_t low = 0;
  uint16_t high = 0;
};

// The smallest and largest count; {0, 0} for no counts.
RawRange raw_range(std::span<const uint16_t> raw) noexcept;

// How often each count of `range` occurs: element i counts range.low + i.
// Every count of `raw` must lie in `range`.
std::vector<uint32_t> count_raw(std::span<const uint16_t> raw, RawRange range);

}  // namespace quarn
