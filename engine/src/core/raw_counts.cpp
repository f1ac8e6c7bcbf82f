#include "core/raw_counts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quarn {
namespace {

// Eight counts at a time. The lanes are signed because x86-64's base
// instruction set has a signed 16-bit minimum and maximum but no unsigned
// one; counts are moved into the signed range by flipping their top bit.
using Lanes = int16_t __attribute__((vector_size(16)));
constexpr size_t kLanes = sizeof(Lanes) / sizeof(int16_t);
constexpr int16_t kTopBit = INT16_MIN;

Lanes load_signed(const uint16_t* counts) noexcept {
  Lanes lanes;
  std::memcpy(&lanes, counts, sizeof lanes);
  return lanes ^ kTopBit;
}

uint16_t unsigned_of(int16_t lane) noexcept {
  return static_cast<uint16_t>(lane ^ kTopBit);
}

}  // namespace

RawRange raw_range(std::span<const uint16_t> raw) noexcept {
  if (raw.empty()) return {};
  // Two pairs of running extremes, so neither waits on the other.
  Lanes low0 = Lanes{} + INT16_MAX;
  Lanes high0 = Lanes{} + INT16_MIN;
  Lanes low1 = low0;
  Lanes high1 = high0;
  const size_t whole = raw.size() / (2 * kLanes) * (2 * kLanes);
  for (size_t i = 0; i < whole; i += 2 * kLanes) {
    const Lanes a = load_signed(raw.data() + i);
    const Lanes b = load_signed(raw.data() + i + kLanes);
    low0 = a < low0 ? a : low0;
    high0 = a > high0 ? a : high0;
    low1 = b < low1 ? b : low1;
    high1 = b > high1 ? b : high1;
  }
  // Lanes that saw no count still hold the extremes they started from, which
  // come out as {UINT16_MAX, 0}: they change nothing.
  RawRange range{UINT16_MAX, 0};
  for (size_t lane = 0; lane < kLanes; ++lane) {
    range.low = std::min(range.low, unsigned_of(std::min(low0[lane], low1[lane])));
    range.high = std::max(range.high, unsigned_of(std::max(high0[lane], high1[lane])));
  }
  for (size_t i = whole; i < raw.size(); ++i) {
    range.low = std::min(range.low, raw[i]);
    range.high = std::max(range.high, raw[i]);
  }
  return range;
}

std::vector<uint32_t> count_raw(std::span<const uint16_t> raw, RawRange range) {
  const size_t bins = static_cast<size_t>(range.high - range.low) + 1;
  // Neighbouring pixels often hold the same count: four partial counts keep
  // one increment from waiting on the one before.
  std::vector<uint32_t> partial(bins * 4, 0);
  uint32_t* const lane0 = partial.data();
  uint32_t* const lane1 = lane0 + bins;
  uint32_t* const lane2 = lane1 + bins;
  uint32_t* const lane3 = lane2 + bins;
  const uint16_t* const counts = raw.data();
  const uint16_t low = range.low;
  const size_t whole = raw.size() / 4 * 4;
  for (size_t i = 0; i < whole; i += 4) {
    ++lane0[counts[i] - low];
    ++lane1[counts[i + 1] - low];
    ++lane2[counts[i + 2] - low];
    ++lane3[counts[i + 3] - low];
  }
  for (size_t i = whole; i < raw.size(); ++i) ++lane0[counts[i] - low];
  std::vector<uint32_t> histogram(bins);
  for (size_t bin = 0; bin < bins; ++bin) histogram[bin] = lane0[bin] + lane1[bin] + lane2[bin] + lane3[bin];
  return histogram;
}

}  // namespace quarn
