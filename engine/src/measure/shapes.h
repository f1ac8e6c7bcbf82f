// Measurement shapes. A shape keeps its geometry in thermal-sensor pixels;
// values are computed on demand from the image it belongs to, so they follow
// every parameter change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "records/measurement_record.h"

namespace quarn::measure {

enum class Kind { spot, rectangle, ellipse, polyline, line, delta, reference, opaque };

struct Collection;

struct Shape {
  explicit Shape(Kind k) : kind(k) {}
  virtual ~Shape() = default;

  Kind kind;
  Collection* owner = nullptr;  // the collection holding this shape
  int32_t id = 0;
  std::string label;
  bool marker_min = true;
  bool marker_max = true;
  // As read from the file: flags and tool-local values go back unchanged.
  records::MeasurementTool stored;
};

struct Area {
  int32_t width = 0;
  int32_t height = 0;
};

struct Spot : Shape {
  Spot() : Shape(Kind::spot) {}
  Point position{};
};

struct Rectangle : Shape {
  Rectangle() : Shape(Kind::rectangle) {}
  Point position{};
  Area area;
};

struct Ellipse : Shape {
  Ellipse() : Shape(Kind::ellipse) {}
  Point centre{};
  int32_t radius_x = 0;
  int32_t radius_y = 0;
};

struct Polyline : Shape {
  Polyline() : Shape(Kind::polyline) {}
  std::vector<Point> points;
};

struct Line;

// Marker view of a line: min/max/avg along it and where they are.
struct Marker {
  Line* line = nullptr;
};

struct Line : Shape {
  Line() : Shape(Kind::line) { marker.line = this; }
  Point start{};
  Point end{};
  Marker marker;
};

// Difference between two other shapes' values, named by their ids.
struct Delta : Shape {
  Delta() : Shape(Kind::delta) {}
  int32_t first_id = 0;
  int32_t second_id = 0;
};

struct Reference : Shape {
  Reference() : Shape(Kind::reference) {}
  double kelvin = 273.15;
};

// A tool this engine does not model (alarms, line end points...): kept so a
// save writes it back.
struct OpaqueMeasurement : Shape {
  OpaqueMeasurement() : Shape(Kind::opaque) {}
};

}  // namespace quarn::measure
