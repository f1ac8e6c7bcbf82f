/*
 * Computes an image's statistics from its raw histogram: bin i stands for the raw count first + i,
 * and the temperature table, indexed by raw count, gives the one temperature shared by the pixels
 * of that bin. A first pass gathers the sum and the extreme counts, and a second needs the
 * finished mean for the deviations. Only the positions of the extremes require a search through
 * the pixels themselves.
 */
#include "core/image_statistics.h"

#include <cmath>
#include <vector>

#include "base/engine_error.h"
#include "core/image_data.h"
#include "radiometry/temperature_unit.h"

namespace quarn {

namespace {

// Index of the first pixel holding `raw`.
size_t first_pixel_with(const std::vector<uint16_t>& pixels, uint16_t raw) {
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == raw) return i;
  }
  // compute_statistics passes only counts taken from occupied bins, so a match is found as long as
  // histogram and pixels agree.
  return 0;
}

// Pixels with a temperature outside the camera's calibrated range; none
// when the camera states no range.
size_t out_of_range_pixels(const ImageData& image, const std::vector<uint32_t>& histogram, size_t first) {
  const CameraInfo& camera = image.camera();
  // Written as a negation so that a NaN limit, for which < is false, also counts as no range.
  if (!(camera.range_min_k < camera.range_max_k) || !std::isfinite(camera.range_min_k) ||
      !std::isfinite(camera.range_max_k))
    return 0;
  const double low = kelvin_to_unit(camera.range_min_k, image.unit());
  const double high = kelvin_to_unit(camera.range_max_k, image.unit());
  const std::vector<double>& table = image.temperature_table();
  size_t outside = 0;
  for (size_t bin = 0; bin < histogram.size(); ++bin) {
    const double temperature = table[first + bin];
    if (histogram[bin] != 0 && std::isfinite(temperature) && (temperature < low || temperature > high))
      outside += histogram[bin];
  }
  return outside;
}

}  // namespace

// Every sum runs over the raw histogram's bins and the temperature table
// instead of over the pixels.
ImageStatistics compute_statistics(const ImageData& image) {
  const std::vector<uint16_t>& pixels = image.raw();
  const std::vector<double>& table = image.temperature_table();
  const std::vector<uint32_t>& histogram = image.raw_histogram();
  const size_t first = image.raw_histogram_first();

  double count = 0.0;
  double sum = 0.0;
  int hottest = -1;
  int coldest = -1;
  for (size_t bin = 0; bin < histogram.size(); ++bin) {
    const size_t raw = first + bin;
    if (histogram[bin] == 0 || !std::isfinite(table[raw])) continue;
    count += histogram[bin];
    sum += histogram[bin] * table[raw];
    // Temperatures are compared rather than raw counts, so nothing here relies on the table rising
    // with the count. On a tie the lower count stays.
    if (hottest < 0 || table[raw] > table[hottest]) hottest = static_cast<int>(raw);
    if (coldest < 0 || table[raw] < table[coldest]) coldest = static_cast<int>(raw);
  }
  if (count == 0.0) throw EngineError(ErrorCode::no_data, "no pixel of the image has a valid temperature");

  ImageStatistics stats;
  stats.mean = sum / count;
  double squares = 0.0;
  for (size_t bin = 0; bin < histogram.size(); ++bin) {
    const size_t raw = first + bin;
    if (histogram[bin] == 0 || !std::isfinite(table[raw])) continue;
    // Three pixels at 20 and one at 24 give a mean of 84 / 4 = 21, squares of 3 * 1 + 1 * 9 = 12
    // and a deviation of sqrt(3).
    const double deviation = table[raw] - stats.mean;
    squares += histogram[bin] * deviation * deviation;
  }
  stats.std_dev = std::sqrt(squares / count);
  stats.min = table[coldest];
  stats.max = table[hottest];
  const size_t width = static_cast<size_t>(image.width());
  const size_t hot = first_pixel_with(pixels, static_cast<uint16_t>(hottest));
  const size_t cold = first_pixel_with(pixels, static_cast<uint16_t>(coldest));
  // In an image 640 wide, pixel index 1290 is x = 10, y = 2.
  stats.hot_x = static_cast<int>(hot % width);
  stats.hot_y = static_cast<int>(hot / width);
  stats.cold_x = static_cast<int>(cold % width);
  stats.cold_y = static_cast<int>(cold / width);
  stats.invalid_pixels = pixels.size() - static_cast<size_t>(count);
  stats.out_of_range_pixels = out_of_range_pixels(image, histogram, first);
  return stats;
}

}  // namespace quarn
