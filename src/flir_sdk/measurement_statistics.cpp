#include "flir_sdk/measurement_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace flir_sdk {
namespace {

// Segments from hostile files may span billions of pixels; sampling them
// would stall the caller.
constexpr int64_t kMaxSegmentSamples = int64_t{1} << 24;

// Running minimum, maximum and sum; the first pixel of each extreme wins.
class Accumulator {
 public:
  void add(const TemperatureMatrix& m, int32_t x, int32_t y) {
    const double v = m.at(y, x);
    if (count_ == 0 || v < result_.min_temp) {
      result_.min_temp = v;
      result_.min_pos = {x, y};
    }
    if (count_ == 0 || v > result_.max_temp) {
      result_.max_temp = v;
      result_.max_pos = {x, y};
    }
    sum_ += v;
    ++count_;
  }

  std::optional<ShapeStatistics> result() const {
    if (count_ == 0) return std::nullopt;
    ShapeStatistics out = result_;
    out.avg_temp = sum_ / static_cast<double>(count_);
    return out;
  }

 private:
  ShapeStatistics result_;
  double sum_ = 0.0;
  size_t count_ = 0;
};

// Half-open box of the pixels inside the image.
struct Box {
  int64_t x0, y0, x1, y1;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Box clip(const TemperatureMatrix& m, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return Box{std::max<int64_t>(0, x0), std::max<int64_t>(0, y0), std::min<int64_t>(m.cols(), x1),
             std::min<int64_t>(m.rows(), y1)};
}

bool polygon_covers(const std::vector<IntPair>& v, double px, double py) {
  bool inside = false;
  for (size_t i = 0; i < v.size(); ++i) {
    const size_t j = (i + 1) % v.size();
    const double xi = v[i].first, yi = v[i].second, xj = v[j].first, yj = v[j].second;
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

std::optional<ShapeStatistics> _rect_stats(const TemperatureMatrix& m, int32_t x, int32_t y, int32_t w,
                                           int32_t h) {
  if (m.empty() || w <= 0 || h <= 0) return std::nullopt;
  const Box box = clip(m, x, y, int64_t{x} + w, int64_t{y} + h);
  if (box.empty()) return std::nullopt;
  Accumulator acc;
  for (int64_t row = box.y0; row < box.y1; ++row)
    for (int64_t col = box.x0; col < box.x1; ++col)
      acc.add(m, static_cast<int32_t>(col), static_cast<int32_t>(row));
  return acc.result();
}

std::optional<ShapeStatistics> _ellipse_stats(const TemperatureMatrix& m, int32_t cx, int32_t cy, int32_t rx,
                                              int32_t ry) {
  if (m.empty() || rx <= 0 || ry <= 0) return std::nullopt;
  const Box box = clip(m, int64_t{cx} - rx, int64_t{cy} - ry, int64_t{cx} + rx + 1, int64_t{cy} + ry + 1);
  if (box.empty()) return std::nullopt;
  Accumulator acc;
  for (int64_t row = box.y0; row < box.y1; ++row) {
    for (int64_t col = box.x0; col < box.x1; ++col) {
      const double dx = static_cast<double>(col - cx) / rx;
      const double dy = static_cast<double>(row - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) acc.add(m, static_cast<int32_t>(col), static_cast<int32_t>(row));
    }
  }
  return acc.result();
}

std::optional<ShapeStatistics> _polygon_stats(const TemperatureMatrix& m,
                                              const std::vector<IntPair>& vertices) {
  if (m.empty() || vertices.size() < 3) return std::nullopt;
  int64_t min_x = vertices[0].first, max_x = min_x, min_y = vertices[0].second, max_y = min_y;
  for (const auto& [vx, vy] : vertices) {
    min_x = std::min<int64_t>(min_x, vx);
    max_x = std::max<int64_t>(max_x, vx);
    min_y = std::min<int64_t>(min_y, vy);
    max_y = std::max<int64_t>(max_y, vy);
  }
  const Box box = clip(m, min_x, min_y, max_x + 1, max_y + 1);
  if (box.empty()) return std::nullopt;
  Accumulator acc;
  for (int64_t row = box.y0; row < box.y1; ++row)
    for (int64_t col = box.x0; col < box.x1; ++col)
      if (polygon_covers(vertices, static_cast<double>(col), static_cast<double>(row)))
        acc.add(m, static_cast<int32_t>(col), static_cast<int32_t>(row));
  return acc.result();
}

std::optional<ShapeStatistics> _segment_stats(const TemperatureMatrix& m, IntPair a, IntPair b) {
  if (m.empty()) return std::nullopt;
  const int64_t dx = int64_t{b.first} - a.first;
  const int64_t dy = int64_t{b.second} - a.second;
  const int64_t n = std::max<int64_t>({std::llabs(dx), std::llabs(dy), 1});
  if (n > kMaxSegmentSamples) return std::nullopt;
  const double step_x = static_cast<double>(dx) / static_cast<double>(n);
  const double step_y = static_cast<double>(dy) / static_cast<double>(n);
  const auto clamp_to = [](double v, int32_t size) {
    const double truncated = std::trunc(v);
    return static_cast<int32_t>(std::clamp(truncated, 0.0, static_cast<double>(size - 1)));
  };
  Accumulator acc;
  for (int64_t k = 0; k <= n; ++k) {
    double x = a.first + static_cast<double>(k) * step_x;
    double y = a.second + static_cast<double>(k) * step_y;
    if (k == n) {
      x = b.first;
      y = b.second;
    }
    acc.add(m, clamp_to(x, m.cols()), clamp_to(y, m.rows()));
  }
  return acc.result();
}

void apply_statistics(MeasurementData& record, const std::optional<ShapeStatistics>& stats) {
  if (!stats) return;
  record.min_temp = stats->min_temp;
  record.max_temp = stats->max_temp;
  record.avg_temp = stats->avg_temp;
  record.has_min_marker = true;
  record.has_max_marker = true;
  record.min_marker_pos = stats->min_pos;
  record.max_marker_pos = stats->max_pos;
}

}  // namespace flir_sdk
