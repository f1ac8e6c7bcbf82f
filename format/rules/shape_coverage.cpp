#include "rules/shape_coverage.h"

#include <cmath>

namespace quarn::rules {

std::optional<ClippedSegment> clip_segment(GridSize grid, GridPoint a, GridPoint b) {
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
  return ClippedSegment{snap(a.x + t0 * dx), snap(a.y + t0 * dy), snap(a.x + t1 * dx), snap(a.y + t1 * dy)};
}

bool polygon_covers(std::span<const GridPoint> vertices, double x, double y) {
  bool inside = false;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const size_t j = (i + 1) % vertices.size();
    const double xi = vertices[i].x, yi = vertices[i].y, xj = vertices[j].x, yj = vertices[j].y;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace quarn::rules
