// What the canvas draws over the picture: measurement shapes with their labels
// and extreme markers, and the floating temperature read-out.
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "canvas_geometry.h"
#include "image_canvas.h"
#include "theme.h"

namespace quarn::viewer {

namespace {

// Where this family is not installed, Qt substitutes another one.
const QString kFontFamily = QStringLiteral("Helvetica Neue");

// Round joins keep the thick outline of a glyph from growing spikes at its sharp corners.
QPen outline_pen(const QColor& color, double width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

// A type other than these three gets no prefix, so an unlabelled one with id 4 reads just "4".
QString measurement_display_label(const flir_sdk::MeasurementData& measurement) {
  if (!measurement.label.empty()) return QString::fromStdString(measurement.label);
  QString prefix;
  if (measurement.mtype == "spot") prefix = "Sp";
  if (measurement.mtype == "rectangle") prefix = "Bx";
  if (measurement.mtype == "ellipse") prefix = "El";
  return prefix + QString::number(measurement.mid);
}

// The stroke is centred on the glyph's edge, so a width of 2 reaches one pixel outwards and one
// inwards. Filling second covers the inner half and keeps the letters at their full weight.
void ImageCanvas::_outlined_text(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
                                 const QColor& fill, const QColor& outline, double outline_width) {
  QPainterPath path;
  path.addText(baseline, font, text);
  painter.save();
  painter.strokePath(path, outline_pen(outline, outline_width));
  painter.fillPath(path, fill);
  painter.restore();
}

void ImageCanvas::_draw_measurements(QPainter& painter) {
  QFont label_font(kFontFamily);
  label_font.setBold(true);
  // Text follows the zoom only between 8 and 14 points: zoom 0.5 would give 5 and is raised to 8,
  // zoom 1 gives 10, zoom 2 would give 20 and is held at 14. Markers are one point smaller, 7 to
  // 13. Lines have a lower limit only: 1 pixel at zoom 0.5, 3 at zoom 2.
  const int label_size = std::max(8, std::min(14, static_cast<int>(10 * _zoom_level)));
  label_font.setPointSize(label_size);
  QFont marker_font(kFontFamily);
  marker_font.setPointSize(std::max(7, label_size - 1));
  const double line_width = std::max(1.0, 1.5 * _zoom_level);

  for (const auto& measurement : _measurements) {
    _draw_measurement(painter, measurement, label_font, marker_font, line_width);
  }
}

// The position means different things by type: the centre of a spot or an ellipse, but the top
// left corner of a rectangle. A measurement without a position is skipped, as is a rectangle or
// ellipse without a size.
void ImageCanvas::_draw_measurement(QPainter& painter, const flir_sdk::MeasurementData& measurement,
                                    const QFont& label_font, const QFont& marker_font, double line_width) {
  if (!measurement.position) return;
  const QPointF scale = _meas_scale();
  const QPointF mapped = _meas_coord(measurement.position->first, measurement.position->second);
  const double z = _zoom_level;

  QPainterPath shape;
  QPointF label_at;
  bool has_markers = false;
  if (measurement.mtype == "spot") {
    // Each arm of the cross is 5 picture pixels long but never under 3 on the canvas, so a spot
    // stays visible when zoomed far out.
    const double r = std::max(3.0, 5.0 * z);
    const double cx = mapped.x();
    const double cy = mapped.y();
    shape.moveTo(static_cast<int>(cx - r), static_cast<int>(cy));
    shape.lineTo(static_cast<int>(cx + r), static_cast<int>(cy));
    shape.moveTo(static_cast<int>(cx), static_cast<int>(cy - r));
    shape.lineTo(static_cast<int>(cx), static_cast<int>(cy + r));
    label_at = QPointF(cx + r + 2, cy - 2);
  } else if (measurement.mtype == "rectangle" && measurement.size) {
    // The size is in sensor pixels and takes two steps to the canvas: 40 wide at scale 2 is 80 in
    // the picture and 120 at zoom 1.5.
    const double width = measurement.size->first * scale.x() * z;
    const double height = measurement.size->second * scale.y() * z;
    shape.addRect(static_cast<int>(mapped.x()), static_cast<int>(mapped.y()), static_cast<int>(width),
                  static_cast<int>(height));
    label_at = QPointF(mapped.x() + 3, mapped.y() - 4);
    has_markers = true;
  } else if (measurement.mtype == "ellipse" && measurement.size) {
    // For an ellipse the size holds the half axes, not the full extent. Qt wants the bounding box,
    // hence the doubling: centre x 100 with rx 20 gives a box from 80, 40 wide.
    const double rx = measurement.size->first * scale.x() * z;
    const double ry = measurement.size->second * scale.y() * z;
    shape.addEllipse(static_cast<int>(mapped.x() - rx), static_cast<int>(mapped.y() - ry),
                     static_cast<int>(2 * rx), static_cast<int>(2 * ry));
    // The position is the centre here, so ry is taken off to put the label above the top of the
    // ellipse.
    label_at = QPointF(mapped.x() + 3, mapped.y() - ry - 4);
    has_markers = true;
  } else {
    return;  // lines, deltas, references and polylines are listed, not drawn
  }

  // Same width for both passes: the black shows only at the antialiased edge.
  painter.strokePath(shape, outline_pen(Qt::black, line_width));
  painter.strokePath(shape, outline_pen(Qt::white, line_width));
  _outlined_text(painter, label_at, measurement_display_label(measurement), label_font, Qt::white, Qt::black);
  if (!has_markers) return;

  // Marker positions are sensor pixels of the whole image, not offsets within the shape, so they
  // go through the same mapping as the shape's own position. The flag and the position are both
  // needed.
  if (measurement.has_max_marker && measurement.max_marker_pos) {
    const QPointF at = _meas_coord(measurement.max_marker_pos->first, measurement.max_marker_pos->second);
    _outlined_text(painter, at + QPointF(2, -2), QStringLiteral("▲"), marker_font, qcolor("fg_hot"),
                   Qt::black);
  }
  if (measurement.has_min_marker && measurement.min_marker_pos) {
    const QPointF at = _meas_coord(measurement.min_marker_pos->first, measurement.min_marker_pos->second);
    _outlined_text(painter, at + QPointF(2, -2), QStringLiteral("▼"), marker_font, qcolor("fg_cold"),
                   Qt::black);
  }
}

// Relies on paintEvent having checked that the text is not empty and _cursor_pos is set; the
// position is dereferenced without another test.
void ImageCanvas::_draw_cursor_temp(QPainter& painter) {
  QFont font(kFontFamily, 11);
  font.setBold(true);
  const QFontMetrics metrics(font);
  const QRect text_rect = metrics.boundingRect(_cursor_temp_text);
  const QRect box = canvas_geometry::readout_box(*_cursor_pos, text_rect.size(), width());

  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 180));
  painter.drawRoundedRect(box, 4, 4);
  painter.setFont(font);
  painter.setPen(QColor(255, 255, 255));
  // drawText takes the baseline, not the top of the text, so the ascent is added to the 3 pixel
  // margin; the left margin is 6.
  painter.drawText(QPointF(box.left() + 6, box.top() + 3 + metrics.ascent()), _cursor_temp_text);
  painter.restore();
}

}  // namespace quarn::viewer
