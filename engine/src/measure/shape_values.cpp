#include "measure/shape_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/engine_error.h"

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

std::optional<double> rectangle_mean(const TemperatureGrid& grid, const ACS_MeasurementRectangle_& r) {
  AreaAccumulator acc;
  int32_t x0 = std::max(0, r.position.x), y0 = std::max(0, r.position.y);
  int32_t x1 = std::min(grid.width, r.position.x + r.area.width);
  int32_t y1 = std::min(grid.height, r.position.y + r.area.height);
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) acc.add(grid.at(x, y));
  return acc.mean();
}

std::optional<double> ellipse_mean(const TemperatureGrid& grid, const ACS_MeasurementEllipse_& e) {
  if (e.radius_x <= 0 || e.radius_y <= 0) return std::nullopt;
  AreaAccumulator acc;
  for (int32_t y = std::max(0, e.centre.y - e.radius_y);
       y < std::min(grid.height, e.centre.y + e.radius_y + 1); ++y)
    for (int32_t x = std::max(0, e.centre.x - e.radius_x);
         x < std::min(grid.width, e.centre.x + e.radius_x + 1); ++x) {
      double dx = double(x - e.centre.x) / e.radius_x, dy = double(y - e.centre.y) / e.radius_y;
      if (dx * dx + dy * dy <= 1.0) acc.add(grid.at(x, y));
    }
  return acc.mean();
}

std::optional<double> polyline_mean(const TemperatureGrid& grid, const ACS_MeasurementPolyline_& p) {
  AreaAccumulator acc;
  for (size_t i = 0; i + 1 < p.points.size(); ++i) {
    ACS_MeasurementLine_ segment;
    segment.start = p.points[i];
    segment.end = p.points[i + 1];
    auto stats = line_statistics(grid, segment);
    acc.add(stats.avg);
  }
  return acc.mean();
}

}  // namespace

double spot_value(const TemperatureGrid& grid, const ACS_MeasurementSpot_& spot) {
  if (spot.position.x < 0 || spot.position.y < 0 || spot.position.x >= grid.width ||
      spot.position.y >= grid.height)
    throw EngineError(ACS_ERR_OUT_OF_RANGE, "spot (" + std::to_string(spot.position.x) + ", " +
                                                std::to_string(spot.position.y) + ") is outside the image");
  return grid.at(spot.position.x, spot.position.y);
}

LineStatistics line_statistics(const TemperatureGrid& grid, const ACS_MeasurementLine_& line) {
  if (grid.width <= 0 || grid.height <= 0) throw EngineError(ACS_ERR_NO_DATA, "image has no pixels");
  int32_t dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
  int32_t steps = std::max({std::abs(dx), std::abs(dy), 1});
  LineStatistics stats;
  double sum = 0.0;
  for (int32_t k = 0; k <= steps; ++k) {
    int32_t x = static_cast<int32_t>(line.start.x + k * (double(dx) / steps));
    int32_t y = static_cast<int32_t>(line.start.y + k * (double(dy) / steps));
    x = std::clamp(x, 0, grid.width - 1);
    y = std::clamp(y, 0, grid.height - 1);
    double v = grid.at(x, y);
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

std::optional<double> representative_value(const TemperatureGrid& grid, const ACS_MeasurementShape_& shape) {
  switch (shape.kind) {
    case Kind::spot:
      return spot_value(grid, static_cast<const ACS_MeasurementSpot_&>(shape));
    case Kind::rectangle:
      return rectangle_mean(grid, static_cast<const ACS_MeasurementRectangle_&>(shape));
    case Kind::ellipse:
      return ellipse_mean(grid, static_cast<const ACS_MeasurementEllipse_&>(shape));
    case Kind::polyline:
      return polyline_mean(grid, static_cast<const ACS_MeasurementPolyline_&>(shape));
    case Kind::line:
      return line_statistics(grid, static_cast<const ACS_MeasurementLine_&>(shape)).avg;
    case Kind::reference:
      return grid.from_kelvin(static_cast<const ACS_MeasurementReference_&>(shape).kelvin);
    default:
      return std::nullopt;
  }
}

double delta_value(const TemperatureGrid& grid, ACS_Measurements_& collection,
                   const ACS_MeasurementDelta_& delta) {
  auto value_of = [&](int32_t id) -> double {
    for (auto& shape : collection.shapes)
      if (shape->id == id && shape->kind != Kind::delta)
        if (auto v = representative_value(grid, *shape)) return *v;
    throw EngineError(ACS_ERR_NO_DATA,
                      "delta refers to measurement " + std::to_string(id) + ", which has no value");
  };
  return value_of(delta.first_id) - value_of(delta.second_id);
}

}  // namespace quarn::measure
