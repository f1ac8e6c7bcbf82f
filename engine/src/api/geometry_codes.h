// Points and rectangles as the interface lays them out.
#pragma once

#include "atlas_c_sdk.h"
#include "base/geometry.h"

namespace quarn {

inline Point point_from_interface(ACS_Point point) noexcept {
  return Point{point.x, point.y};
}
inline ACS_Point to_interface(Point point) noexcept {
  return ACS_Point{point.x, point.y};
}

inline Rect rect_from_interface(const ACS_Rectangle& rect) noexcept {
  return Rect{rect.x, rect.y, rect.width, rect.height};
}
inline ACS_Rectangle to_interface(const Rect& rect) noexcept {
  return ACS_Rectangle{rect.x, rect.y, rect.width, rect.height};
}

}  // namespace quarn
