// Counts of every raw value of an image, and the range of raw values whose
// temperature is valid. Built once per image content (see thermal_colorizer).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quarn::render {

struct RawHistogram {
  std::vector<uint32_t> counts;  // 65,536 bins
  uint64_t pixel_count = 0;
  // Smallest and largest raw value present whose temperature is finite;
  // has_valid is false when no pixel has a valid temperature.
  bool has_valid = false;
  uint16_t min_valid = 0;
  uint16_t max_valid = 0;
  // Smallest and largest raw value present at all (valid or not).
  uint16_t min_present = 0;
  uint16_t max_present = 0;
};

RawHistogram build_raw_histogram(std::span<const uint16_t> raw, std::span<const double> temperature_table);

// Re-derives the valid range after the temperature table changed.
void update_valid_range(RawHistogram& histogram, std::span<const double> temperature_table) noexcept;

}  // namespace quarn::render
