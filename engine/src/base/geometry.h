// Pixel positions and rectangles, in whole pixels of whatever picture the
// caller names.
#pragma once

#include <cstdint>

namespace quarn {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace quarn
