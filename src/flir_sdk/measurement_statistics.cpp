/*
 * Computes the extremes, mean and marker positions of the pixels under a shape. Each shape
 * function passes an Accumulator to a walker from quarn::rules, which calls it with pixel
 * coordinates, and then turns the collected values into a ShapeStatistics. A shape with no
 * collected value gives nothing, and apply_statistics then leaves the record alone.
 */
#include "flir_sdk/measurement_statistics.h"

#include "rules/shape_coverage.h"

namespace flir_sdk {
namespace {

// The shape's statistics by the rule the engine's values use too.
class Accumulator {
 public:
  explicit Accumulator(const TemperatureMatrix& m) : m_(m) {}

  // The matrix is addressed row first, hence at(y, x), while the position is stored as x, y.
  void operator()(int32_t x, int32_t y) { values_.add(m_.at(y, x), x, y); }

  std::optional<ShapeStatistics> result() const {
    // Must come first: the mean is dereferenced below and needs at least one value.
    if (values_.empty()) return std::nullopt;
    return ShapeStatistics{values_.min(),
                           values_.max(),
                           *values_.mean(),
                           {values_.min_at().x, values_.min_at().y},
                           {values_.max_at().x, values_.max_at().y}};
  }

 private:
  // Held by reference, so the matrix must outlive the accumulator.
  const TemperatureMatrix& m_;
  quarn::rules::ValueSummary values_;
};

// Width comes first: 480 rows by 640 columns gives {640, 480}.
quarn::rules::GridSize size_of(const TemperatureMatrix& m) {
  return {static_cast<int32_t>(m.cols()), static_cast<int32_t>(m.rows())};
}

std::vector<quarn::rules::GridPoint> grid_points(const std::vector<IntPair>& points) {
  std::vector<quarn::rules::GridPoint> out;
  out.reserve(points.size());
  for (const auto& [x, y] : points) out.push_back({x, y});
  return out;
}

}  // namespace

std::optional<ShapeStatistics> _rect_stats(const TemperatureMatrix& m, int32_t x, int32_t y, int32_t w,
                                           int32_t h) {
  Accumulator acc(m);
  // The walker has to work on acc itself, not a copy, because result() reads it afterwards.
  quarn::rules::for_each_rectangle_pixel(size_of(m), {x, y}, w, h, acc);
  return acc.result();
}

std::optional<ShapeStatistics> _ellipse_stats(const TemperatureMatrix& m, int32_t cx, int32_t cy, int32_t rx,
                                              int32_t ry) {
  Accumulator acc(m);
  quarn::rules::for_each_ellipse_pixel(size_of(m), {cx, cy}, rx, ry, acc);
  return acc.result();
}

std::optional<ShapeStatistics> _polyline_stats(const TemperatureMatrix& m,
                                               const std::vector<IntPair>& vertices) {
  Accumulator acc(m);
  quarn::rules::for_each_polyline_pixel(size_of(m), grid_points(vertices), acc);
  return acc.result();
}

std::optional<ShapeStatistics> _segment_stats(const TemperatureMatrix& m, IntPair a, IntPair b) {
  // Exactly two vertices select the segment rule, not the closed polygon.
  return _polyline_stats(m, {a, b});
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
