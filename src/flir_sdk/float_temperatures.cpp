/*
 * Fills a caller's float buffer from the image's double matrix, one band of rows at a time.
 */
#include "flir_sdk/float_temperatures.h"

#include <algorithm>
#include <stdexcept>

namespace flir_sdk {
namespace {

constexpr int32_t kBandPixels = 32 * 1024;

}  // namespace

void read_float_temperatures(ThermalImage& image, std::span<float> out) {
  const int32_t rows = image.height(), cols = image.width();
  if (out.size() != static_cast<size_t>(rows) * static_cast<size_t>(cols))
    throw std::invalid_argument("read_float_temperatures: the buffer does not fit the image");
  float* next = out.data();
  // At 640 columns a band is 32768 / 640 = 51 rows, so 480 rows take nine full bands and one of
  // 21. The inner max prevents division by zero; the outer keeps the loop advancing when a row
  // exceeds 32768 pixels.
  const int32_t band = std::max<int32_t>(1, kBandPixels / std::max<int32_t>(cols, 1));
  for (int32_t y = 0; y < rows; y += band) {
    const TemperatureMatrix part = image.get_temperature_matrix(0, y, cols, std::min(band, rows - y));
    next = std::transform(part.values().begin(), part.values().end(), next,
                          [](double v) { return static_cast<float>(v); });
  }
}

}  // namespace flir_sdk
