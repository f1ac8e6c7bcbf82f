// Measurement shapes as the drawing tools make and move them, free of widgets:
// every coordinate is a thermal-sensor pixel (x the column, y the row).
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include "flir_sdk/records.h"

namespace quarn::viewer {

// The canvas tools; none of them checked leaves the canvas panning.
enum class MeasureTool { select, spot, box, ellipse, line };

// One shape the engine can add and move. `mtype` is the engine's kind name.
struct ShapeGeometry {
  std::string mtype;           // "spot", "rectangle", "ellipse" or "polyline"
  QPoint position;             // spot; rectangle top-left; ellipse centre
  QSize size;                  // rectangle width and height; ellipse radii
  std::vector<QPoint> points;  // polyline vertices (a drawn line has two)

  bool operator==(const ShapeGeometry&) const = default;
};

// A shape the user picks out: its kind and id.
struct ShapeRef {
  std::string mtype;
  int32_t mid = 0;

  bool operator==(const ShapeRef&) const = default;
};

// The shape a drag from `from` to `to` draws with `tool`, both ends kept on
// the sensor. A box or ellipse spans the pixels between the ends (inclusive);
// nothing when the drag is too small to give a shape (a box narrower than two
// pixels, an ellipse radius of 0, a line whose ends meet) or the tool draws
// nothing.
std::optional<ShapeGeometry> draft_shape(MeasureTool tool, QPoint from, QPoint to, QSize sensor);

// The geometry of a stored measurement; nothing for kinds the tools cannot
// move (lines, deltas, references) or a record lacking its geometry.
std::optional<ShapeGeometry> geometry_of(const flir_sdk::MeasurementData& measurement);

// Pixels the shape touches, as a rectangle (right and bottom inclusive).
QRect bounding_box(const ShapeGeometry& shape);

// The shape moved by `delta`, the move shortened so that a shape lying on
// the sensor stays on it (a shape already reaching off it may still move
// back in).
ShapeGeometry moved_shape(const ShapeGeometry& shape, QPoint delta, QSize sensor);

// A point that reshapes a shape when dragged: a box's or ellipse's corner
// pixel, a line's end. The shape is drawn anew from `anchor`, the pixel
// opposite it, to where the handle is dragged.
struct ShapeHandle {
  QPoint at;
  QPoint anchor;
};

// None for spots and for polylines of more than two vertices.
std::vector<ShapeHandle> shape_handles(const ShapeGeometry& shape);

// The drawing tool that makes shapes of `mtype` (box for "rectangle", line
// for "polyline", ...), or nothing.
std::optional<MeasureTool> tool_for_kind(const std::string& mtype);

// The index of the measurement under `point`, or nothing. Areas count when
// the point is inside them; spots and lines when it is within `tolerance`
// pixels. Where shapes overlap, the smallest wins, so a spot inside a box
// stays reachable.
std::optional<size_t> shape_at(const std::vector<flir_sdk::MeasurementData>& measurements, QPointF point,
                               double tolerance);

// The index of the measurement `ref` names, or nothing.
std::optional<size_t> find_shape(const std::vector<flir_sdk::MeasurementData>& measurements,
                                 const ShapeRef& ref);

}  // namespace quarn::viewer
