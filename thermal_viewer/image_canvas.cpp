/*
 * Keeps the view state of the picture and turns mouse, wheel and drop events into changes of it.
 * Handlers and setters change fields and mostly end in update(); paintEvent then draws everything
 * from those fields. Input and drawing go through the same origin and zoom, in opposite
 * directions, which keeps the temperature read under the pointer in line with the pixel shown
 * there. Sensor size and area should be set before the picture they belong to, because set_image
 * takes a new reading with them at once.
 */
#include "image_canvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

#include "canvas_geometry.h"
#include "theme.h"

namespace quarn::viewer {

namespace geometry = canvas_geometry;

ImageCanvas::ImageCanvas(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setMinimumSize(100, 100);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setCursor(Qt::CrossCursor);
  // Without tracking, Qt sends move events only while a button is held, and the read-out would not
  // follow a hovering pointer.
  setMouseTracking(true);
  setAcceptDrops(true);
}

void ImageCanvas::set_image(std::optional<QImage> picture) {
  if (picture && picture->format() != QImage::Format_RGBA8888) {
    *picture = picture->convertToFormat(QImage::Format_RGBA8888);
  }
  _rendered_image = std::move(picture);
  // A reading taken from the previous picture would be stale.
  if (_last_pointer && !_dragging) {
    _update_readout(*_last_pointer);
  } else {
    // During a drag, or with the pointer away, there is no place to read, so only the floating
    // text goes; no signal is sent.
    _hide_readout();
  }
  update();
}

// Neither this nor set_ir_area repaints or renews the read-out; the new value shows with the next
// repaint or reading.
void ImageCanvas::set_ir_size(int width, int height) {
  _ir_size = QSize(width, height);
}

void ImageCanvas::set_ir_area(std::optional<QRectF> area) {
  _ir_area = area;
}

void ImageCanvas::set_measurements(std::optional<std::vector<flir_sdk::MeasurementData>> measurements) {
  _measurements = measurements ? std::move(*measurements) : std::vector<flir_sdk::MeasurementData>{};
  update();
}

void ImageCanvas::set_zoom(double factor) {
  _zoom_level = geometry::clamp_zoom(factor);
  update();
}

void ImageCanvas::set_pan(int x, int y) {
  _pan_x = x;
  _pan_y = y;
  update();
}

// Computed anew on each call from the widget's current size, so a resize moves the picture without
// any stored position to correct.
QPoint ImageCanvas::_image_origin() const {
  if (!_rendered_image) return QPoint(0, 0);
  return geometry::image_origin(size(), _rendered_image->size(), _zoom_level, QPoint(_pan_x, _pan_y));
}

// Without a picture the result is (-1, -1), which lies outside any picture; (0, 0) would pass for
// a real pixel.
QPoint ImageCanvas::_canvas_to_image(QPointF canvas_point) const {
  if (!_rendered_image) return QPoint(-1, -1);
  return geometry::canvas_to_image(canvas_point, _image_origin(), _zoom_level);
}

QPointF ImageCanvas::_img_to_canvas(QPointF image_point) const {
  return geometry::img_to_canvas(image_point, _image_origin(), _zoom_level);
}

QPointF ImageCanvas::_meas_scale() const {
  return geometry::meas_scale(_rendered_image ? std::optional<QSize>(_rendered_image->size()) : std::nullopt,
                              _ir_size, _ir_area);
}

// Sensor pixels are scaled and shifted by the corner of the sensor's area, then taken to the
// canvas. With scale 2 and the corner at (100, 50), sensor point (10, 20) is picture point (120,
// 90) before zoom and origin apply.
QPointF ImageCanvas::_meas_coord(double ir_x, double ir_y) const {
  const QPointF scale = _meas_scale();
  const QPointF origin = _rendered_image ? geometry::sensor_area(_rendered_image->size(), _ir_area).topLeft()
                                         : QPointF(0.0, 0.0);
  return _img_to_canvas(origin + QPointF(ir_x * scale.x(), ir_y * scale.y()));
}

void ImageCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
  painter.fillRect(rect(), qcolor("bg_canvas"));
  if (!_rendered_image) return;
  _draw_picture(painter);
  if (!_measurements.empty()) _draw_measurements(painter);
  if (!_cursor_temp_text.isEmpty() && _cursor_pos) _draw_cursor_temp(painter);
}

void ImageCanvas::_draw_picture(QPainter& painter) {
  const QImage& picture = *_rendered_image;
  const QSize shown = geometry::shown_size(picture.size(), _zoom_level);
  // Each side stays at least one pixel: at zoom 0.05 a side of 10 picture pixels comes to only
  // half a pixel.
  const QSize target(std::max(1, shown.width()), std::max(1, shown.height()));
  const QPoint origin = _image_origin();

  if (_zoom_level >= geometry::NEAREST_SAMPLING_ZOOM) {
    // Nearest-pixel magnification drawn straight through the painter, which only
    // touches the visible part: a scaled copy at zoom 20 would take hundreds of MB.
    painter.save();
    // Smoothing is off so that single pixels show as sharp blocks; restore() brings the hint back
    // for the overlay drawn afterwards.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(origin, target), picture);
    painter.restore();
    return;
  }
  // Below 2x the smoothly scaled copy is at most twice the picture; keep it while
  // neither the picture nor the shown size changes.
  const qint64 key = picture.cacheKey();
  if (_scaled_cache.isNull() || _scaled_cache_key != key || _scaled_cache.size() != target) {
    _scaled_cache = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    _scaled_cache_key = key;
  }
  painter.drawImage(origin, _scaled_cache);
}

void ImageCanvas::_hide_readout() {
  _cursor_temp_text.clear();
  _cursor_pos.reset();
}

void ImageCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  _dragging = true;
  _drag_start_x = event->position().x();
  _drag_start_y = event->position().y();
  setCursor(Qt::ClosedHandCursor);
}

void ImageCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF position = event->position();
  if (_dragging) {
    // The start point follows the pointer, so each event adds just the step since the previous
    // one: moving from 100 to 103 and on to 108 pans by 3, then by 5.
    _pan_x += static_cast<int>(position.x() - _drag_start_x);
    _pan_y += static_cast<int>(position.y() - _drag_start_y);
    _drag_start_x = position.x();
    _drag_start_y = position.y();
    _hide_readout();
    update();
    return;
  }

  const QPoint pointer(static_cast<int>(position.x()), static_cast<int>(position.y()));
  _last_pointer = pointer;
  _update_readout(pointer);
  update();
}

// Sets the floating text and emits the signal together, so both show the same temperature. It does
// not repaint; callers do that. Without a picture or a temperature callback, both are emptied.
void ImageCanvas::_update_readout(QPoint pointer) {
  if (!_rendered_image || !_get_temperature) {
    emit temperature_at_cursor(QString(), QString());
    _hide_readout();
    return;
  }
  const QPoint picture_pixel = _canvas_to_image(pointer);
  const auto sensor_pixel =
      geometry::image_to_sensor(picture_pixel, _rendered_image->size(), _ir_size, _ir_area);
  if (sensor_pixel) {
    const auto [temperature, coordinates] = _get_temperature(sensor_pixel->x(), sensor_pixel->y());
    emit temperature_at_cursor(temperature, coordinates);
    _cursor_temp_text = temperature;
    // Kept in canvas coordinates, not picture pixels, because the floating box is placed on the
    // canvas.
    _cursor_pos = pointer;
  } else if (_rendered_image->rect().contains(picture_pixel)) {
    // On the photo but outside the infrared field: no temperature there.
    emit temperature_at_cursor(kNoTemperature, QString());
    _cursor_temp_text = kNoTemperature;
    _cursor_pos = pointer;
  } else {
    emit temperature_at_cursor(QString(), QString());
    _hide_readout();
  }
}

void ImageCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  _dragging = false;
  setCursor(Qt::CrossCursor);
}

void ImageCanvas::leaveEvent(QEvent* event) {
  // Forgetting the pointer keeps a later set_image from taking a reading for a pointer that is no
  // longer there.
  _last_pointer.reset();
  _hide_readout();
  emit temperature_at_cursor(QString(), QString());
  update();
  QLabel::leaveEvent(event);
}

void ImageCanvas::wheelEvent(QWheelEvent* event) {
  if (!_rendered_image) return;
  // One step per event, whatever the delta; a sideways scroll (0) zooms out.
  if (event->angleDelta().y() > 0) {
    set_zoom(_zoom_level * geometry::WHEEL_STEP);
  } else {
    set_zoom(_zoom_level / geometry::WHEEL_STEP);
  }
  // Called after set_zoom, so get_zoom() already returns the clamped value. It is called at the
  // zoom limits too, where the level no longer changes.
  if (_on_zoom_changed) _on_zoom_changed();
}

void ImageCanvas::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  update();
  // The widget already has its new size here, so the callback can compute a zoom from it.
  if (_on_resized) _on_resized();
}

void ImageCanvas::dragEnterEvent(QDragEnterEvent* event) {
  // Accepts whatever carries URLs, web links and folders included; dropEvent sorts them out.
  if (event->mimeData()->hasUrls()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void ImageCanvas::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  // Only the first file; whether it can be opened is the window's business.
  const QString path = urls.first().toLocalFile();
  // toLocalFile() is empty for a URL that is not a local file, and isFile() turns away folders and
  // paths that do not exist.
  if (path.isEmpty() || !QFileInfo(path).isFile() || !_on_file_dropped) return;
  _on_file_dropped(path);
}

}  // namespace quarn::viewer
