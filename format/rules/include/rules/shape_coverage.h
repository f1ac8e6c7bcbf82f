// Which pixels a measurement shape's values come from. One rule for every
// layer: the engine's shape values and deltas and the access layer's
// measurement table walk the same pixels in the same order, so a shape's
// mean is the same number wherever it is shown.
//
// - Rectangle: the pixels of [x, x + width) x [y, y + height) inside the image.
// - Ellipse: the pixels whose centre lies in the ellipse around (cx, cy) with
//   radii rx, ry (both above 0).
// - Polyline of three or more vertices: an area, the polygon closed from the
//   last vertex back to the first, by the even-odd rule; a pixel on a left or
//   top edge is inside, on a right or bottom edge outside.
// - Line, and a polyline of exactly two vertices: samples every pixel step
//   along the part of the segment inside the image (clipped, never clamped:
//   the pixels along the border are not on the line), from the first end.
//
// Pixels are visited row by row (segments in sample order), so the first
// pixel holding an extreme is the same for every caller. Coordinates may lie
// anywhere in the 32-bit range: bounds are computed in 64 bits and a walk
// never takes more steps than the image is wide or high.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quarn::rules {

struct GridPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A pixel grid of width x height (both above 0 for any pixel to be visited).
struct GridSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The part of a segment inside the image, between pixel centres.
struct ClippedSegment {
  double x0, y0, x1, y1;
};

// The values of a shape's pixels as they are visited: minimum and maximum,
// each at the first pixel holding it, and the mean.
class ValueSummary {
 public:
  void add(double value, int32_t x, int32_t y) {
    if (count_ == 0 || value < min_) {
      min_ = value;
      min_at_ = {x, y};
    }
    if (count_ == 0 || value > max_) {
      max_ = value;
      max_at_ = {x, y};
    }
    sum_ += value;
    ++count_;
  }
  bool empty() const noexcept { return count_ == 0; }
  double min() const noexcept { return min_; }
  double max() const noexcept { return max_; }
  GridPoint min_at() const noexcept { return min_at_; }
  GridPoint max_at() const noexcept { return max_at_; }
  // Nothing when no pixel was visited.
  std::optional<double> mean() const {
    return count_ == 0 ? std::nullopt : std::optional<double>(sum_ / static_cast<double>(count_));
  }

 private:
  double min_ = 0.0;
  double max_ = 0.0;
  double sum_ = 0.0;
  GridPoint min_at_{};
  GridPoint max_at_{};
  size_t count_ = 0;
};

// Liang-Barsky clipping of a..b to pixel centres 0..width-1, 0..height-1;
// nothing when the segment misses the image.
std::optional<ClippedSegment> clip_segment(GridSize grid, GridPoint a, GridPoint b);

// Even-odd test of the pixel centre (x, y) against the closed polygon.
bool polygon_covers(std::span<const GridPoint> vertices, double x, double y);

template <typename Visit>
void for_each_rectangle_pixel(GridSize grid, GridPoint corner, int32_t width, int32_t height, Visit&& visit) {
  if (width <= 0 || height <= 0) return;
  const int64_t x0 = std::max<int64_t>(0, corner.x);
  const int64_t y0 = std::max<int64_t>(0, corner.y);
  const int64_t x1 = std::min<int64_t>(grid.width, int64_t{corner.x} + width);
  const int64_t y1 = std::min<int64_t>(grid.height, int64_t{corner.y} + height);
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x) visit(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

template <typename Visit>
void for_each_ellipse_pixel(GridSize grid, GridPoint centre, int32_t radius_x, int32_t radius_y,
                            Visit&& visit) {
  if (radius_x <= 0 || radius_y <= 0) return;
  const int64_t cx = centre.x;
  const int64_t cy = centre.y;
  const int64_t x0 = std::max<int64_t>(0, cx - radius_x);
  const int64_t y0 = std::max<int64_t>(0, cy - radius_y);
  const int64_t x1 = std::min<int64_t>(grid.width, cx + radius_x + 1);
  const int64_t y1 = std::min<int64_t>(grid.height, cy + radius_y + 1);
  for (int64_t y = y0; y < y1; ++y) {
    for (int64_t x = x0; x < x1; ++x) {
      const double dx = static_cast<double>(x - cx) / radius_x;
      const double dy = static_cast<double>(y - cy) / radius_y;
      if (dx * dx + dy * dy <= 1.0) visit(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
  }
}

template <typename Visit>
void for_each_polygon_pixel(GridSize grid, std::span<const GridPoint> vertices, Visit&& visit) {
  if (vertices.size() < 3) return;
  int64_t min_x = vertices[0].x, max_x = min_x, min_y = vertices[0].y, max_y = min_y;
  for (const GridPoint& v : vertices) {
    min_x = std::min<int64_t>(min_x, v.x);
    max_x = std::max<int64_t>(max_x, v.x);
    min_y = std::min<int64_t>(min_y, v.y);
    max_y = std::max<int64_t>(max_y, v.y);
  }
  const int64_t x0 = std::max<int64_t>(0, min_x);
  const int64_t y0 = std::max<int64_t>(0, min_y);
  const int64_t x1 = std::min<int64_t>(grid.width, max_x + 1);
  const int64_t y1 = std::min<int64_t>(grid.height, max_y + 1);
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x)
      if (polygon_covers(vertices, static_cast<double>(x), static_cast<double>(y)))
        visit(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// Every pixel step along the part of a..b inside the image, both clipped
// ends included (a segment of one pixel gives two samples of it). False when
// the segment misses the image.
template <typename Visit>
bool walk_segment(GridSize grid, GridPoint a, GridPoint b, Visit&& visit) {
  if (grid.width <= 0 || grid.height <= 0) return false;
  const std::optional<ClippedSegment> segment = clip_segment(grid, a, b);
  if (!segment) return false;
  const double dx = segment->x1 - segment->x0;
  const double dy = segment->y1 - segment->y0;
  const auto steps = static_cast<int32_t>(std::max({std::ceil(std::abs(dx)), std::ceil(std::abs(dy)), 1.0}));
  for (int32_t k = 0; k <= steps; ++k) {
    // Truncation as the pixel grid is walked; the clamp only absorbs rounding.
    const int32_t x = std::clamp(static_cast<int32_t>(segment->x0 + k * (dx / steps)), 0, grid.width - 1);
    const int32_t y = std::clamp(static_cast<int32_t>(segment->y0 + k * (dy / steps)), 0, grid.height - 1);
    visit(x, y);
  }
  return true;
}

// A polyline's pixels: its polygon for three or more vertices, its segment
// for two, none for fewer.
template <typename Visit>
void for_each_polyline_pixel(GridSize grid, std::span<const GridPoint> vertices, Visit&& visit) {
  if (vertices.size() >= 3) {
    for_each_polygon_pixel(grid, vertices, visit);
  } else if (vertices.size() == 2) {
    walk_segment(grid, vertices[0], vertices[1], visit);
  }
}

}  // namespace quarn::rules
