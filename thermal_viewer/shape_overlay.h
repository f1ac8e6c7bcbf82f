// A transparent layer over the canvas that draws what the canvas itself does
// not: measurement lines (polylines), the selected shape's highlight and the
// shape being drawn. Mouse events pass through it to the canvas.
#pragma once

#include <QWidget>
#include <optional>

#include "shape_geometry.h"

namespace quarn::viewer {

class ImageCanvas;

class ShapeOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit ShapeOverlay(ImageCanvas* canvas);

  void set_draft(std::optional<ShapeGeometry> draft);
  void set_selection(std::optional<ShapeRef> selection);
  const std::optional<ShapeGeometry>& draft() const { return _draft; }
  const std::optional<ShapeRef>& selection() const { return _selection; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The shape's outline on the canvas, in canvas pixels.
  QPainterPath _outline(const ShapeGeometry& shape) const;
  void _draw_lines(QPainter& painter);

  ImageCanvas* _canvas;
  std::optional<ShapeGeometry> _draft;
  std::optional<ShapeRef> _selection;
};

}  // namespace quarn::viewer
