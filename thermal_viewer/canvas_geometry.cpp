#include "canvas_geometry.h"

#include <algorithm>
#include <cmath>

namespace quarn::viewer::canvas_geometry {

namespace {

// Integer halving towards minus infinity (C++ division truncates towards zero).
int floor_half(int value) {
  return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

}  // namespace

double clamp_zoom(double zoom) {
  return std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
}

QSize shown_size(QSize picture, double zoom) {
  return QSize(static_cast<int>(picture.width() * zoom), static_cast<int>(picture.height() * zoom));
}

QPoint image_origin(QSize canvas, QSize picture, double zoom, QPoint pan) {
  const QSize shown = shown_size(picture, zoom);
  return QPoint(floor_half(canvas.width() - shown.width()) + pan.x(),
                floor_half(canvas.height() - shown.height()) + pan.y());
}

QPoint canvas_to_image(QPointF canvas_point, QPoint origin, double zoom) {
  return QPoint(static_cast<int>(std::floor((canvas_point.x() - origin.x()) / zoom)),
                static_cast<int>(std::floor((canvas_point.y() - origin.y()) / zoom)));
}

QPointF img_to_canvas(QPointF image_point, QPoint origin, double zoom) {
  return QPointF(origin.x() + image_point.x() * zoom, origin.y() + image_point.y() * zoom);
}

QPointF meas_scale(std::optional<QSize> picture, QSize ir_size) {
  if (!picture || ir_size.width() == 0 || ir_size.height() == 0) return QPointF(1.0, 1.0);
  return QPointF(static_cast<double>(picture->width()) / ir_size.width(),
                 static_cast<double>(picture->height()) / ir_size.height());
}

std::optional<QPoint> image_to_sensor(QPoint image_pixel, QSize picture, QSize ir_size) {
  const int px = image_pixel.x();
  const int py = image_pixel.y();
  if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return std::nullopt;
  if (ir_size.width() == 0 || ir_size.height() == 0) return image_pixel;
  // Non-negative operands: integer division is the truncation of the real quotient.
  const auto sensor_x = static_cast<long long>(px) * ir_size.width() / picture.width();
  const auto sensor_y = static_cast<long long>(py) * ir_size.height() / picture.height();
  return QPoint(static_cast<int>(sensor_x), static_cast<int>(sensor_y));
}

QRect readout_box(QPoint pointer, QSize text_size, int canvas_width) {
  constexpr int kMarginX = 6;
  constexpr int kMarginY = 3;
  const int box_width = text_size.width() + 2 * kMarginX;
  const int box_height = text_size.height() + 2 * kMarginY;
  int left = pointer.x() + 16;
  int top = pointer.y() - box_height - 4;
  if (left + box_width > canvas_width) left = pointer.x() - box_width - 8;
  if (top < 0) top = pointer.y() + 20;
  return QRect(left, top, box_width, box_height);
}

}  // namespace quarn::viewer::canvas_geometry
