#include "measure/shape_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/engine_error.h"

namespace quarn::measure {
namespace {

struct AreaAccumulator {
  double sum = 0.0;
  size_t count = 0;
  void add(double v) {
    sum += v;
    ++count;
  }
  std::optional<double> mean() const { return count ? std::optional<double>(sum / count) : std::nullopt; }
};

// Bounds are computed in 64 bits: position + size of a shape near the
// integer limit must not overflow.
std::optional<double> rectangle_mean(const TemperatureGrid& grid, const Rectangle& r) {
  AreaAccumulator acc;
  const int64_t x0 = std::max<int64_t>(0, r.position.x);
  const int64_t y0 = std::max<int64_t>(0, r.position.y);
  const int64_t x1 = std::min<int64_t>(grid.width, int64_t{r.position.x} + r.area.width);
  const int64_t y1 = std::min<int64_t>(grid.height, int64_t{r.position.y} + r.area.height);
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x) acc.add(grid.at(static_cast<int32_t>(x), static_cast<int32_t>(y)));
  return acc.mean();
}

std::optional<double> ellipse_mean(const TemperatureGrid& grid, const Ellipse& e) {
  if (e.radius_x <= 0 || e.radius_y <= 0) return std::nullopt;
  AreaAccumulator acc;
  const int64_t cx = e.centre.x;
  const int64_t cy = e.centre.y;
  const int64_t y1 = std::min<int64_t>(grid.height, cy + e.radius_y + 1);
  const int64_t x1 = std::min<int64_t>(grid.width, cx + e.radius_x + 1);
  for (int64_t y = std::max<int64_t>(0, cy - e.radius_y); y < y1; ++y)
    for (int64_t x = std::max<int64_t>(0, cx - e.radius_x); x < x1; ++x) {
      const double dx = double(x - cx) / e.radius_x;
      const double dy = double(y - cy) / e.radius_y;
      if (dx * dx + dy * dy <= 1.0) acc.add(grid.at(static_cast<int32_t>(x), static_cast<int32_t>(y)));
    }
  return acc.mean();
}

// The part of the segment a..b inside the image (pixel centres 0..width-1,
// 0..height-1), by Liang-Barsky clipping; nullopt when it misses the image.
struct Segment {
  double x0, y0, x1, y1;
};

std::optional<Segment> clipped(const TemperatureGrid& grid, Point a, Point b) {
  const double dx = double(b.x) - a.x;
  const double dy = double(b.y) - a.y;
  double t0 = 0.0;
  double t1 = 1.0;
  // Keeps the t for which p * t <= q.
  const auto keep = [&](double p, double q) {
    if (p == 0.0) return q >= 0.0;
    const double t = q / p;
    if (p < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!keep(-dx, a.x) || !keep(dx, grid.width - 1.0 - a.x) || !keep(-dy, a.y) ||
      !keep(dy, grid.height - 1.0 - a.y))
    return std::nullopt;
  // Ends that land on a pixel centre up to rounding are put on it, so the
  // walk's steps and positions do not depend on the last bit of t.
  const auto snap = [](double v) {
    const double whole = std::round(v);
    return std::abs(v - whole) < 1e-6 ? whole : v;
  };
  return Segment{snap(a.x + t0 * dx), snap(a.y + t0 * dy), snap(a.x + t1 * dx), snap(a.y + t1 * dy)};
}

// Samples every pixel step along the part inside the image: at most about
// max(width, height) steps, however far outside the ends lie.
std::optional<LineStatistics> walk(const TemperatureGrid& grid, Point a, Point b) {
  const auto segment = clipped(grid, a, b);
  if (!segment) return std::nullopt;
  const double dx = segment->x1 - segment->x0;
  const double dy = segment->y1 - segment->y0;
  const auto steps = static_cast<int32_t>(std::max({std::ceil(std::abs(dx)), std::ceil(std::abs(dy)), 1.0}));
  LineStatistics stats;
  double sum = 0.0;
  for (int32_t k = 0; k <= steps; ++k) {
    // Truncation as the pixel grid is walked; the clamp only absorbs rounding.
    const int32_t x = std::clamp(static_cast<int32_t>(segment->x0 + k * (dx / steps)), 0, grid.width - 1);
    const int32_t y = std::clamp(static_cast<int32_t>(segment->y0 + k * (dy / steps)), 0, grid.height - 1);
    const double v = grid.at(x, y);
    if (k == 0 || v < stats.min) {
      stats.min = v;
      stats.min_position = {x, y};
    }
    if (k == 0 || v > stats.max) {
      stats.max = v;
      stats.max_position = {x, y};
    }
    sum += v;
  }
  stats.avg = sum / (steps + 1);
  return stats;
}

std::optional<double> polyline_mean(const TemperatureGrid& grid, const Polyline& p) {
  if (grid.width <= 0 || grid.height <= 0) return std::nullopt;
  AreaAccumulator acc;
  for (size_t i = 0; i + 1 < p.points.size(); ++i) {
    if (const auto stats = walk(grid, p.points[i], p.points[i + 1])) acc.add(stats->avg);
  }
  return acc.mean();
}

}  // namespace

double spot_value(const TemperatureGrid& grid, const Spot& spot) {
  if (spot.position.x < 0 || spot.position.y < 0 || spot.position.x >= grid.width ||
      spot.position.y >= grid.height)
    throw EngineError(ErrorCode::out_of_range, "spot (" + std::to_string(spot.position.x) + ", " +
                                                   std::to_string(spot.position.y) +
                                                   ") is outside the image");
  return grid.at(spot.position.x, spot.position.y);
}

LineStatistics line_statistics(const TemperatureGrid& grid, const Line& line) {
  if (grid.width <= 0 || grid.height <= 0) throw EngineError(ErrorCode::no_data, "image has no pixels");
  if (auto stats = walk(grid, line.start, line.end)) return *stats;
  throw EngineError(ErrorCode::out_of_range, "line (" + std::to_string(line.start.x) + ", " +
                                                 std::to_string(line.start.y) + ") - (" +
                                                 std::to_string(line.end.x) + ", " +
                                                 std::to_string(line.end.y) + ") lies outside the image");
}

std::optional<double> representative_value(const TemperatureGrid& grid, const Shape& shape) {
  switch (shape.kind) {
    case Kind::spot:
      return spot_value(grid, static_cast<const Spot&>(shape));
    case Kind::rectangle:
      return rectangle_mean(grid, static_cast<const Rectangle&>(shape));
    case Kind::ellipse:
      return ellipse_mean(grid, static_cast<const Ellipse&>(shape));
    case Kind::polyline:
      return polyline_mean(grid, static_cast<const Polyline&>(shape));
    case Kind::line:
      return line_statistics(grid, static_cast<const Line&>(shape)).avg;
    case Kind::reference:
      return grid.from_kelvin(static_cast<const Reference&>(shape).kelvin);
    default:
      return std::nullopt;
  }
}

double delta_value(const TemperatureGrid& grid, Collection& collection, const Delta& delta) {
  auto value_of = [&](int32_t id) -> double {
    for (auto& shape : collection.shapes)
      if (shape->id == id && shape->kind != Kind::delta)
        if (auto v = representative_value(grid, *shape)) return *v;
    throw EngineError(ErrorCode::no_data,
                      "delta refers to measurement " + std::to_string(id) + ", which has no value");
  };
  return value_of(delta.first_id) - value_of(delta.second_id);
}

}  // namespace quarn::measure
