// What shape values need from an image: its size, the temperature of a pixel
// in the current unit, and the conversion of kelvin into that unit.
#pragma once

#include <cstdint>
#include <functional>

namespace quarn::measure {

struct TemperatureGrid {
  int32_t width = 0;
  int32_t height = 0;
  std::function<double(int32_t x, int32_t y)> at;
  std::function<double(double kelvin)> from_kelvin;
  std::function<double(double value)> to_kelvin;
};

}  // namespace quarn::measure
