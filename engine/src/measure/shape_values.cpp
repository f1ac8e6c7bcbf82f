/*
 * Computes the temperatures that shapes measure on a grid. The coverage rules decide which pixels
 * belong to a shape, and a visitor feeds each of them into a summary that becomes minimum,
 * maximum, average and the positions of the extremes. A shape that covers no pixel yields an empty
 * result from the shared helpers; the spot and line functions turn that case into an error
 * instead. Deltas build on the representative values of the other shapes.
 */
#include "measure/shape_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/engine_error.h"
#include "rules/shape_coverage.h"

namespace quarn::measure {
namespace {

rules::GridSize size_of(const TemperatureGrid& grid) {
  return {grid.width, grid.height};
}

rules::GridPoint at(Point point) {
  return {point.x, point.y};
}

// Visits the pixels with `for_each` and sums up their temperatures.
template <typename ForEach>
rules::ValueSummary summary(const TemperatureGrid& grid, ForEach&& for_each) {
  // The caller supplies the pixel walk and this supplies the visitor, so areas and lines share one
  // way of summing up. Positions are passed along for the extremes.
  rules::ValueSummary values;
  for_each([&](int32_t x, int32_t y) { values.add(grid.at(x, y), x, y); });
  return values;
}

std::optional<ShapeStatistics> statistics_of(const rules::ValueSummary& values) {
  // Must come first: an empty summary has no mean to dereference.
  if (values.empty()) return std::nullopt;
  return ShapeStatistics{values.min(),
                         values.max(),
                         *values.mean(),
                         {values.min_at().x, values.min_at().y},
                         {values.max_at().x, values.max_at().y}};
}

std::optional<ShapeStatistics> walk(const TemperatureGrid& grid, Point a, Point b) {
  return statistics_of(
      summary(grid, [&](auto&& visit) { rules::walk_segment(size_of(grid), at(a), at(b), visit); }));
}

}  // namespace

double spot_value(const TemperatureGrid& grid, const Spot& spot) {
  // Valid positions run from 0 to width - 1 and 0 to height - 1; on a 640 x 480 grid, x = 640 is
  // already outside.
  if (spot.position.x < 0 || spot.position.y < 0 || spot.position.x >= grid.width ||
      spot.position.y >= grid.height)
    throw EngineError(ErrorCode::out_of_range, "spot (" + std::to_string(spot.position.x) + ", " +
                                                   std::to_string(spot.position.y) +
                                                   ") is outside the image");
  return grid.at(spot.position.x, spot.position.y);
}

ShapeStatistics line_statistics(const TemperatureGrid& grid, const Line& line) {
  // Tested before the walk, so that an image without pixels is reported as no_data and not as a
  // line lying outside.
  if (grid.width <= 0 || grid.height <= 0) throw EngineError(ErrorCode::no_data, "image has no pixels");
  if (auto stats = walk(grid, line.start, line.end)) return *stats;
  throw EngineError(ErrorCode::out_of_range, "line (" + std::to_string(line.start.x) + ", " +
                                                 std::to_string(line.start.y) + ") - (" +
                                                 std::to_string(line.end.x) + ", " +
                                                 std::to_string(line.end.y) + ") lies outside the image");
}

// Unlike line_statistics, a line that misses the image gives an empty result here, not an
// exception.
std::optional<ShapeStatistics> shape_statistics(const TemperatureGrid& grid, const Shape& shape) {
  const rules::GridSize size = size_of(grid);
  switch (shape.kind) {
    case Kind::rectangle: {
      const auto& r = static_cast<const Rectangle&>(shape);
      return statistics_of(summary(grid, [&](auto&& visit) {
        rules::for_each_rectangle_pixel(size, at(r.position), r.area.width, r.area.height, visit);
      }));
    }
    case Kind::ellipse: {
      const auto& e = static_cast<const Ellipse&>(shape);
      return statistics_of(summary(grid, [&](auto&& visit) {
        rules::for_each_ellipse_pixel(size, at(e.centre), e.radius_x, e.radius_y, visit);
      }));
    }
    case Kind::polyline: {
      // Its polygon's pixels, or its segment's (rules/shape_coverage.h).
      const auto& p = static_cast<const Polyline&>(shape);
      std::vector<rules::GridPoint> vertices;
      vertices.reserve(p.points.size());
      for (const Point& point : p.points) vertices.push_back(at(point));
      return statistics_of(
          summary(grid, [&](auto&& visit) { rules::for_each_polyline_pixel(size, vertices, visit); }));
    }
    case Kind::line: {
      const auto& l = static_cast<const Line&>(shape);
      return walk(grid, l.start, l.end);
    }
    // Spots, deltas, references and opaque measurements cover no set of pixels, so they have no
    // statistics.
    default:
      return std::nullopt;
  }
}

// A failure shows in two ways: a spot or line outside the image throws, while an area without
// pixels, a delta or an opaque measurement gives an empty result.
std::optional<double> representative_value(const TemperatureGrid& grid, const Shape& shape) {
  switch (shape.kind) {
    case Kind::spot:
      return spot_value(grid, static_cast<const Spot&>(shape));
    case Kind::line:
      return line_statistics(grid, static_cast<const Line&>(shape)).avg;
    case Kind::reference:
      // Converted to the grid's unit, so a reference can be subtracted from a measured value in a
      // delta.
      return grid.from_kelvin(static_cast<const Reference&>(shape).kelvin);
    default:
      if (auto stats = shape_statistics(grid, shape)) return stats->avg;
      return std::nullopt;
  }
}

// Both operands are in the grid's unit, and the order matters: 30.0 for the first and 25.5 for the
// second give 4.5, swapped they give -4.5.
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
