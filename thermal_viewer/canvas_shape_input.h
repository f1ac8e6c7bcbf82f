// Turns pointer events on the canvas into shape drawing, selecting and moving
// while a measurement tool is chosen. With no tool, or for presses it does not
// claim (a press beside every shape with the select tool), events go on to the
// canvas, which pans and shows the read-out as before.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <functional>
#include <optional>

#include "shape_geometry.h"

namespace quarn::viewer {

class ImageCanvas;
class ShapeOverlay;

// A canvas point in sensor pixels (fractional, not clamped): pixel (x, y)
// spans [x, x + 1) x [y, y + 1). Nothing without a picture.
std::optional<QPointF> canvas_to_sensor(const ImageCanvas& canvas, QPointF canvas_point);

class CanvasShapeInput : public QObject {
  Q_OBJECT

 public:
  // Draws its draft and the selection on `overlay`.
  CanvasShapeInput(ImageCanvas* canvas, ShapeOverlay* overlay);

  void set_tool(std::optional<MeasureTool> tool);
  const std::optional<MeasureTool>& tool() const { return _tool; }
  // Drops a draft or move in progress (the shape stays where it was last put).
  void cancel();
  bool busy() const { return _draft_from.has_value() || _moving.has_value(); }

  // A finished drag of a drawing tool.
  std::function<void(const ShapeGeometry& shape)> on_drawn;
  // A press with the select tool: the shape under it, or none.
  std::function<void(const std::optional<ShapeRef>& shape)> on_selected;
  // Each step of a move drag: the shape's new geometry.
  std::function<void(const ShapeRef& shape, const ShapeGeometry& geometry)> on_moved;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool _press(QPointF position);
  void _drag(QPointF position);
  bool _release(QPointF position);
  QSize _sensor_size() const;
  QPoint _sensor_pixel(QPointF sensor_point) const;
  // How near (in sensor pixels) a press must come to a spot or line.
  double _pick_tolerance() const;

  ImageCanvas* _canvas;
  ShapeOverlay* _overlay;
  std::optional<MeasureTool> _tool;
  std::optional<QPoint> _draft_from;  // sensor pixel where the drawing drag began

  struct Move {
    ShapeRef ref;
    ShapeGeometry start;
    QPointF grab;  // sensor point where the shape was taken
    ShapeGeometry last;
    // Set when a handle was taken: the shape is drawn anew from this pixel.
    std::optional<QPoint> anchor;
  };
  // The selected shape's handle under a sensor point, with the shape.
  std::optional<std::pair<ShapeHandle, ShapeGeometry>> _handle_at(QPointF sensor_point) const;
  std::optional<Move> _moving;
};

}  // namespace quarn::viewer
