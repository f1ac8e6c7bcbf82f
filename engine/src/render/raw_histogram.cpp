/*
 * Counts the pixels once and finds both ranges by walking the bins upwards, so the first match is
 * the minimum and the latest the maximum. A changed temperature table needs only that walk, not
 * the pixels.
 */
#include "render/raw_histogram.h"

#include <cmath>

namespace quarn::render {

RawHistogram build_raw_histogram(std::span<const uint16_t> raw, std::span<const double> temperature_table) {
  RawHistogram histogram;
  histogram.counts.assign(65536, 0);
  for (const uint16_t value : raw) ++histogram.counts[value];
  histogram.pixel_count = raw.size();
  update_valid_range(histogram, temperature_table);
  return histogram;
}

void update_valid_range(RawHistogram& histogram, std::span<const double> temperature_table) noexcept {
  // When nothing valid is found, min_valid and max_valid keep their old values, so has_valid must
  // be checked first.
  histogram.has_valid = false;
  bool any = false;
  for (size_t value = 0; value < histogram.counts.size(); ++value) {
    if (histogram.counts[value] == 0) continue;
    const auto raw = static_cast<uint16_t>(value);
    if (!any) histogram.min_present = raw;
    histogram.max_present = raw;
    any = true;
    // A value past the table's end counts as present but not valid.
    if (value >= temperature_table.size() || !std::isfinite(temperature_table[value])) continue;
    if (!histogram.has_valid) histogram.min_valid = raw;
    histogram.max_valid = raw;
    histogram.has_valid = true;
  }
}

}  // namespace quarn::render
