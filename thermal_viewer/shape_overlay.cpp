/*
 * Paints from the canvas's current measurements and zoom at each repaint, and keeps only the draft
 * and a reference to the selected measurement. That reference is looked up anew every time, so the
 * highlight follows a measurement whose geometry has changed. _outline turns sensor geometry into
 * a canvas path for all three layers. Lines are painted first, then the selection, then the draft,
 * so later layers cover earlier ones.
 */
#include "shape_overlay.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "image_canvas.h"
#include "theme.h"

namespace quarn::viewer {

namespace {

// Round joins keep the sharp corners of a polyline from growing spikes.
QPen round_pen(const QColor& color, double width, Qt::PenStyle style = Qt::SolidLine) {
  return QPen(color, width, style, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

ShapeOverlay::ShapeOverlay(ImageCanvas* canvas) : QWidget(canvas), _canvas(canvas) {
  // The overlay covers the canvas, so without this it would receive the clicks and drags meant for
  // the tools beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  // Takes the canvas's size as it is now; this class does not follow later resizes itself.
  setGeometry(canvas->rect());
}

// Passing nothing removes the draft. update() only schedules a repaint, so several changes in a
// row can share one.
void ShapeOverlay::set_draft(std::optional<ShapeGeometry> draft) {
  _draft = std::move(draft);
  update();
}

void ShapeOverlay::set_selection(std::optional<ShapeRef> selection) {
  _selection = std::move(selection);
  update();
}

// Positions go through _meas_coord, while lengths are multiplied by the measurement scale and the
// zoom: a width of 10 at scale 2 and zoom 1.5 becomes 30 canvas pixels.
QPainterPath ShapeOverlay::_outline(const ShapeGeometry& shape) const {
  const QPointF scale = _canvas->_meas_scale();
  const double z = _canvas->get_zoom();
  QPainterPath path;
  if (shape.mtype == "spot") {
    const QPointF centre = _canvas->_meas_coord(shape.position.x(), shape.position.y());
    // Gives a ring of radius 8 at zoom 1 and never less than 6, so a spot's outline stays visible
    // when zoomed far out.
    const double r = std::max(3.0, 5.0 * z) + 3.0;
    path.addEllipse(centre, r, r);
  } else if (shape.mtype == "rectangle") {
    const QPointF corner = _canvas->_meas_coord(shape.position.x(), shape.position.y());
    path.addRect(
        QRectF(corner, QSizeF(shape.size.width() * scale.x() * z, shape.size.height() * scale.y() * z)));
  } else if (shape.mtype == "ellipse") {
    const QPointF centre = _canvas->_meas_coord(shape.position.x(), shape.position.y());
    path.addEllipse(centre, shape.size.width() * scale.x() * z, shape.size.height() * scale.y() * z);
  } else if (!shape.points.empty()) {
    // Through the pixels' centres, as the spot cross and the profile see them.
    const auto centre = [&](QPoint p) { return _canvas->_meas_coord(p.x() + 0.5, p.y() + 0.5); };
    path.moveTo(centre(shape.points.front()));
    for (size_t i = 1; i < shape.points.size(); ++i) path.lineTo(centre(shape.points[i]));
  }
  return path;
}

void ShapeOverlay::paintEvent(QPaintEvent*) {
  if (!_canvas->image()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  _draw_lines(painter);

  const auto& measurements = _canvas->measurements();
  if (_selection) {
    // The selection may name a measurement that is not in the list, or one without usable
    // geometry; then no highlight is drawn and the selection is left as it is.
    if (const auto index = find_shape(measurements, *_selection)) {
      if (const auto shape = geometry_of(measurements[*index])) {
        const QPainterPath path = _outline(*shape);
        // The wider black stroke leaves a one-pixel rim on both sides of the accent line and fills
        // the gaps between its dashes, so the highlight stands out on light and dark images.
        painter.strokePath(path, round_pen(Qt::black, 4.0));
        painter.strokePath(path, round_pen(qcolor("fg_accent"), 2.0, Qt::DashLine));
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(qcolor("fg_accent"));
        for (const ShapeHandle& handle : shape_handles(*shape)) {
          // The half pixel puts the handle at the centre of its corner pixel rather than at that
          // pixel's top-left.
          const QPointF at = _canvas->_meas_coord(handle.at.x() + 0.5, handle.at.y() + 0.5);
          // The square is 7 canvas pixels at every zoom, so handles do not shrink with the image;
          // 3.5 is half of that and centres it.
          painter.drawRect(QRectF(at - QPointF(3.5, 3.5), QSizeF(7, 7)));
        }
      }
    }
  }
  // The draft is not among the measurements, so it is drawn from its own geometry, solid and
  // thinner than the selection and without handles.
  if (_draft) {
    const QPainterPath path = _outline(*_draft);
    painter.strokePath(path, round_pen(Qt::black, 3.0));
    painter.strokePath(path, round_pen(qcolor("fg_accent"), 1.5));
  }
}

void ShapeOverlay::_draw_lines(QPainter& painter) {
  // Fonts and widths as the canvas draws its shapes, so lines look like them.
  const double z = _canvas->get_zoom();
  QFont label_font(QStringLiteral("Helvetica Neue"));
  label_font.setBold(true);
  // Follows the zoom between 8 and 14 points: zoom 0.5 gives 8, zoom 1 gives 10 and zoom 2 gives
  // 14.
  const int label_size = std::max(8, std::min(14, static_cast<int>(10 * z)));
  label_font.setPointSize(label_size);
  QFont marker_font(QStringLiteral("Helvetica Neue"));
  marker_font.setPointSize(std::max(7, label_size - 1));
  const double line_width = std::max(1.0, 1.5 * z);

  for (const auto& measurement : _canvas->measurements()) {
    if (measurement.mtype != "polyline") continue;
    const auto shape = geometry_of(measurement);
    // A single vertex passes geometry_of but makes no line, so it gets no label or markers either.
    if (!shape || shape->points.size() < 2) continue;
    const QPainterPath path = _outline(*shape);
    painter.strokePath(path, round_pen(Qt::black, line_width));
    painter.strokePath(path, round_pen(Qt::white, line_width));
    const QPointF start =
        _canvas->_meas_coord(shape->points.front().x() + 0.5, shape->points.front().y() + 0.5);
    ImageCanvas::_outlined_text(painter, start + QPointF(4, -4), measurement_display_label(measurement),
                                label_font, Qt::white, Qt::black);
    // The flag and the position must both be present; a marker without a position has no place to
    // go.
    if (measurement.has_max_marker && measurement.max_marker_pos) {
      const QPointF at =
          _canvas->_meas_coord(measurement.max_marker_pos->first, measurement.max_marker_pos->second);
      ImageCanvas::_outlined_text(painter, at + QPointF(2, -2), QStringLiteral("▲"), marker_font,
                                  qcolor("fg_hot"), Qt::black);
    }
    if (measurement.has_min_marker && measurement.min_marker_pos) {
      const QPointF at =
          _canvas->_meas_coord(measurement.min_marker_pos->first, measurement.min_marker_pos->second);
      ImageCanvas::_outlined_text(painter, at + QPointF(2, -2), QStringLiteral("▼"), marker_font,
                                  qcolor("fg_cold"), Qt::black);
    }
  }
}

}  // namespace quarn::viewer
