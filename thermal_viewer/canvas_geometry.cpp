/*
 * Converts between canvas, picture and sensor pixels and places the read-out box. image_origin
 * gives the corner that canvas_to_image and img_to_canvas take as their origin, so the same zoom
 * must be used for both steps. sensor_area supplies the rectangle behind both meas_scale and
 * image_to_sensor, which keeps shapes and temperature look-ups aligned.
 */
#include "canvas_geometry.h"

#include <algorithm>
#include <cmath>

namespace quarn::viewer::canvas_geometry {

namespace {

// Integer halving towards minus infinity (C++ division truncates towards zero).
int floor_half(int value) {
  // For -3 this gives -(4 / 2) = -2, where plain division gives -1.
  return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

}  // namespace

double clamp_zoom(double zoom) {
  return std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
}

QSize shown_size(QSize picture, double zoom) {
  // Truncation can leave a side of 0: 10 pixels at zoom 0.05 make 0.5, which becomes 0.
  return QSize(static_cast<int>(picture.width() * zoom), static_cast<int>(picture.height() * zoom));
}

QPoint image_origin(QSize canvas, QSize picture, double zoom, QPoint pan) {
  const QSize shown = shown_size(picture, zoom);
  return QPoint(floor_half(canvas.width() - shown.width()) + pan.x(),
                floor_half(canvas.height() - shown.height()) + pan.y());
}

QPoint canvas_to_image(QPointF canvas_point, QPoint origin, double zoom) {
  // With origin 10 and zoom 2, canvas x 9 gives -0.5 and so pixel -1; a bare cast would give 0, a
  // pixel of the picture.
  return QPoint(static_cast<int>(std::floor((canvas_point.x() - origin.x()) / zoom)),
                static_cast<int>(std::floor((canvas_point.y() - origin.y()) / zoom)));
}

QPointF img_to_canvas(QPointF image_point, QPoint origin, double zoom) {
  return QPointF(origin.x() + image_point.x() * zoom, origin.y() + image_point.y() * zoom);
}

QRectF sensor_area(QSize picture, const std::optional<QRectF>& ir_area) {
  // An area without positive width and height is ignored, as it would make the scale zero or
  // negative.
  if (ir_area && ir_area->width() > 0 && ir_area->height() > 0) return *ir_area;
  return QRectF(0.0, 0.0, picture.width(), picture.height());
}

QPointF meas_scale(std::optional<QSize> picture, QSize ir_size, const std::optional<QRectF>& ir_area) {
  if (!picture || ir_size.width() == 0 || ir_size.height() == 0) return QPointF(1.0, 1.0);
  const QRectF area = sensor_area(*picture, ir_area);
  return QPointF(area.width() / ir_size.width(), area.height() / ir_size.height());
}

std::optional<QPoint> image_to_sensor(QPoint image_pixel, QSize picture, QSize ir_size,
                                      const std::optional<QRectF>& ir_area) {
  const int px = image_pixel.x();
  const int py = image_pixel.y();
  if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return std::nullopt;
  if (ir_size.width() == 0 || ir_size.height() == 0) return image_pixel;
  const QRectF area = sensor_area(picture, ir_area);
  // Adding 0.5 samples the pixel's centre: in a 640-wide picture over a 320-wide sensor, px 5
  // gives 5.5 * 320 / 640 = 2.75, so sensor pixel 2.
  const double u = (px + 0.5 - area.x()) * ir_size.width() / area.width();
  const double v = (py + 0.5 - area.y()) * ir_size.height() / area.height();
  // The negated form also refuses NaN, for which every comparison is false. Past this test both
  // values are non-negative, so the casts round down.
  if (!(u >= 0.0 && v >= 0.0 && u < ir_size.width() && v < ir_size.height())) return std::nullopt;
  return QPoint(static_cast<int>(u), static_cast<int>(v));
}

QRect readout_box(QPoint pointer, QSize text_size, int canvas_width) {
  constexpr int kMarginX = 6;
  constexpr int kMarginY = 3;
  const int box_width = text_size.width() + 2 * kMarginX;
  const int box_height = text_size.height() + 2 * kMarginY;
  int left = pointer.x() + 16;
  int top = pointer.y() - box_height - 4;
  // For a 62 by 20 box, pointer (100, 10) and canvas width 150, left 116 would end at 178, so it
  // becomes 30; top would be -14, so it becomes 30 too.
  if (left + box_width > canvas_width) left = pointer.x() - box_width - 8;
  if (top < 0) top = pointer.y() + 20;
  return QRect(left, top, box_width, box_height);
}

}  // namespace quarn::viewer::canvas_geometry
