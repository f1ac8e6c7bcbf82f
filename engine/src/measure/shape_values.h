// Values the engine reports for shapes: spot temperature, statistics of an
// area, line or polyline, delta and reference values. All in the grid's
// current unit.
#pragma once

#include <optional>

#include "measure/collection.h"
#include "measure/temperature_grid.h"

namespace quarn::measure {

struct ShapeStatistics {
  double min = 0.0;
  double max = 0.0;
  double avg = 0.0;
  Point min_position{};
  Point max_position{};
};

// Throws EngineError when the spot lies outside the image.
double spot_value(const TemperatureGrid& grid, const Spot& spot);

// Samples every pixel step along the part of the line inside the image (a
// walk of at most about max(width, height) steps). Throws
// EngineError(ErrorCode::out_of_range) when the line misses the image.
ShapeStatistics line_statistics(const TemperatureGrid& grid, const Line& line);

// Over the pixels rules/shape_coverage.h gives a rectangle, ellipse, line or
// polyline inside the image (the first pixel of each extreme); nullopt when
// it covers none there, or for other kinds.
std::optional<ShapeStatistics> shape_statistics(const TemperatureGrid& grid, const Shape& shape);

// One value per shape: a spot's temperature, an area's, line's or polyline's
// mean over the pixels rules/shape_coverage.h gives it inside the image, a
// reference's temperature; nullopt for shapes without one or outside the
// image.
std::optional<double> representative_value(const TemperatureGrid& grid, const Shape& shape);

// first minus second; throws EngineError when either is missing.
double delta_value(const TemperatureGrid& grid, Collection& collection, const Delta& delta);

}  // namespace quarn::measure
