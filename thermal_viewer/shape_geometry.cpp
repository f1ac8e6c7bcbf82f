/*
 * Does the geometry behind the drawing tools in whole sensor pixels, with floating point only for
 * hit tests and nothing kept between calls. A drag becomes a shape through draft_shape, while a
 * stored measurement becomes one through geometry_of; from there both take the same path. The kind
 * name in `mtype` decides which fields of a shape count, so each function branches on it first.
 * Moving and the handles build on bounding_box, and a handle's anchor and position can go back
 * into draft_shape as the two ends of a new drag.
 */
#include "shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::viewer {

namespace {

// The last valid column is width - 1, so on a sensor 640 wide an x of 700 becomes 639. The inner
// max keeps the upper bound from falling below 0 for an empty size, since std::clamp is undefined
// when its bounds are reversed.
QPoint on_sensor(QPoint point, QSize sensor) {
  return QPoint(std::clamp(point.x(), 0, std::max(0, sensor.width() - 1)),
                std::clamp(point.y(), 0, std::max(0, sensor.height() - 1)));
}

QPoint to_point(const flir_sdk::IntPair& pair) {
  return QPoint(pair.first, pair.second);
}

// Projects p onto the line through a and b, then holds t within 0 to 1 so that points past an end
// are measured to that end. With a (0, 0), b (10, 0) and p (13, 4), t is 1.3, becomes 1, and the
// distance is 5. Equal ends would divide by zero, so t is 0 and the distance is that to a.
double distance_to_segment(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double length_squared = QPointF::dotProduct(ab, ab);
  double t = length_squared > 0.0 ? QPointF::dotProduct(p - a, ab) / length_squared : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF nearest = a + t * ab;
  return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// How far a shape lets the delta go along one axis: a shape on the sensor
// stays on it; one reaching off it may still come back.
int limited(int delta, int low_edge, int high_edge, int sensor_extent) {
  // The two bounds always lie on either side of 0, which keeps the clamp valid even for a shape
  // larger than the sensor. Edges 10 and 19 on an extent of 100 allow -10 to 80; edges -5 and 4
  // allow 0 to 95, so that shape can only come back in.
  const int lowest = std::min(0, -low_edge);
  const int highest = std::max(0, sensor_extent - 1 - high_edge);
  return std::clamp(delta, lowest, highest);
}

// Where the point hits the shape: its area (0 for spots and lines), or
// nothing when it misses.
std::optional<double> hit_area(const ShapeGeometry& shape, QPointF point, double tolerance) {
  if (shape.mtype == "spot") {
    const QPointF d = point - QPointF(shape.position);
    if (std::hypot(d.x(), d.y()) <= tolerance) return 0.0;
    return std::nullopt;
  }
  if (shape.mtype == "rectangle") {
    const QRectF area(QPointF(shape.position), QSizeF(shape.size));
    // The tolerance widens only the region that is hit. The area returned is that of the shape
    // itself, so shape_at ranks shapes by their true size.
    if (area.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(point)) {
      return area.width() * area.height();
    }
    return std::nullopt;
  }
  if (shape.mtype == "ellipse") {
    // Widens both radii by the tolerance and tests the ellipse equation. With radii 4 and 2 and a
    // tolerance of 1, a point 5 to the right of the centre gives exactly 1.0 and still hits.
    const double rx = shape.size.width() + tolerance;
    const double ry = shape.size.height() + tolerance;
    const double dx = (point.x() - shape.position.x()) / rx;
    const double dy = (point.y() - shape.position.y()) / ry;
    if (dx * dx + dy * dy <= 1.0) return M_PI * shape.size.width() * shape.size.height();
    return std::nullopt;
  }
  // Lines run through their pixels' centres, as they are drawn.
  const QPointF centre(0.5, 0.5);
  // Starts at 1 because each step tests the segment from the vertex before; a single vertex has no
  // segment and is never hit.
  for (size_t i = 1; i < shape.points.size(); ++i) {
    if (distance_to_segment(point, QPointF(shape.points[i - 1]) + centre,
                            QPointF(shape.points[i]) + centre) <= tolerance) {
      return 0.0;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ShapeGeometry> draft_shape(MeasureTool tool, QPoint from, QPoint to, QSize sensor) {
  const QPoint a = on_sensor(from, sensor);
  const QPoint b = on_sensor(to, sensor);
  // Inclusive of both ends, whichever corner came first.
  const QRect span(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                   QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  switch (tool) {
    case MeasureTool::spot:
      // A spot lands where the drag ends; the start plays no part.
      return ShapeGeometry{"spot", b, {}, {}};
    case MeasureTool::box:
      // The width counts both end pixels, so columns 10 to 14 give 5 and a plain click gives 1,
      // which is refused here.
      if (span.width() < 2 || span.height() < 2) return std::nullopt;
      return ShapeGeometry{"rectangle", span.topLeft(), span.size(), {}};
    case MeasureTool::ellipse: {
      // Columns 10 to 14 give a radius of 2 and centre 12. An even span rounds down: 10 to 15 also
      // gives radius 2 and centre 12. An ellipse's own bounding box is always odd in width and
      // height, so drawing it anew from corner to corner returns the same radii.
      const QSize radii((span.width() - 1) / 2, (span.height() - 1) / 2);
      if (radii.width() < 1 || radii.height() < 1) return std::nullopt;
      return ShapeGeometry{"ellipse", span.topLeft() + QPoint(radii.width(), radii.height()), radii, {}};
    }
    case MeasureTool::line:
      // Compares the ends after clamping, so two different points beyond the same edge can meet: x
      // of -5 and -9 in one row both become 0.
      if (a == b) return std::nullopt;
      // Keeps the order of the drag, unlike the span, so the first vertex is where the user began.
      return ShapeGeometry{"polyline", {}, {}, {a, b}};
    case MeasureTool::select:
      break;
  }
  return std::nullopt;
}

std::optional<ShapeGeometry> geometry_of(const flir_sdk::MeasurementData& measurement) {
  const std::string& kind = measurement.mtype;
  if (kind == "spot" && measurement.position) {
    return ShapeGeometry{kind, to_point(*measurement.position), {}, {}};
  }
  if ((kind == "rectangle" || kind == "ellipse") && measurement.position && measurement.size) {
    return ShapeGeometry{
        kind, to_point(*measurement.position), QSize(measurement.size->first, measurement.size->second), {}};
  }
  if (kind == "polyline" && measurement.points && !measurement.points->empty()) {
    ShapeGeometry shape{kind, {}, {}, {}};
    for (const auto& point : *measurement.points) shape.points.push_back(to_point(point));
    return shape;
  }
  return std::nullopt;
}

QRect bounding_box(const ShapeGeometry& shape) {
  if (shape.mtype == "spot") return QRect(shape.position, QSize(1, 1));
  if (shape.mtype == "rectangle") return QRect(shape.position, shape.size);
  if (shape.mtype == "ellipse") {
    const QPoint radii(shape.size.width(), shape.size.height());
    // QRect's two-corner form includes both corners: centre 12 with radius 2 covers 10 to 14,
    // which is 2 * radius + 1 pixels.
    return QRect(shape.position - radii, shape.position + radii);
  }
  if (shape.points.empty()) return {};
  QRect box(shape.points.front(), QSize(1, 1));
  for (const QPoint& point : shape.points) box = box.united(QRect(point, QSize(1, 1)));
  return box;
}

// Limits each axis by itself, so a shape pushed against one side can still slide along it. All
// vertices take the same step, which keeps the shape's form.
ShapeGeometry moved_shape(const ShapeGeometry& shape, QPoint delta, QSize sensor) {
  const QRect box = bounding_box(shape);
  const QPoint step(limited(delta.x(), box.left(), box.right(), sensor.width()),
                    limited(delta.y(), box.top(), box.bottom(), sensor.height()));
  ShapeGeometry result = shape;
  result.position += step;
  for (QPoint& point : result.points) point += step;
  return result;
}

std::vector<ShapeHandle> shape_handles(const ShapeGeometry& shape) {
  if (shape.mtype == "rectangle" || shape.mtype == "ellipse") {
    const QRect box = bounding_box(shape);
    return {{box.topLeft(), box.bottomRight()},
            {box.topRight(), box.bottomLeft()},
            {box.bottomLeft(), box.topRight()},
            {box.bottomRight(), box.topLeft()}};
  }
  // Redrawing through draft_shape yields just two vertices, so a longer polyline would lose its
  // others.
  if (shape.mtype == "polyline" && shape.points.size() == 2) {
    return {{shape.points[0], shape.points[1]}, {shape.points[1], shape.points[0]}};
  }
  return {};
}

std::optional<MeasureTool> tool_for_kind(const std::string& mtype) {
  if (mtype == "spot") return MeasureTool::spot;
  if (mtype == "rectangle") return MeasureTool::box;
  if (mtype == "ellipse") return MeasureTool::ellipse;
  if (mtype == "polyline") return MeasureTool::line;
  return std::nullopt;
}

std::optional<size_t> shape_at(const std::vector<flir_sdk::MeasurementData>& measurements, QPointF point,
                               double tolerance) {
  std::optional<size_t> best;
  double best_area = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < measurements.size(); ++i) {
    const auto shape = geometry_of(measurements[i]);
    if (!shape) continue;
    const auto area = hit_area(*shape, point, tolerance);
    // Strictly smaller, so on a tie the earlier measurement stays. Spots and lines all have area
    // 0: where two of them lie under the point, the one with the lower index is found.
    if (area && *area < best_area) {
      best = i;
      best_area = *area;
    }
  }
  return best;
}

std::optional<size_t> find_shape(const std::vector<flir_sdk::MeasurementData>& measurements,
                                 const ShapeRef& ref) {
  for (size_t i = 0; i < measurements.size(); ++i) {
    // Kind and id must both match; the first such measurement is taken.
    if (measurements[i].mtype == ref.mtype && measurements[i].mid == ref.mid) return i;
  }
  return std::nullopt;
}

}  // namespace quarn::viewer
