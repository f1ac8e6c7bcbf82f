// The widget in the middle of the window that shows the rendered picture.
//
// It owns the view state (zoom, pan), draws the picture centred and scaled with
// the measurement shapes over it, shows the temperature under the pointer,
// pans on a left drag, zooms on the wheel and accepts a dropped file. It knows
// nothing of the thermal library: the window hands it the picture, the sensor
// size and the measurements, and three callbacks.
//
// Measurement coordinates are sensor pixels; they are mapped into the
// sensor's area of the picture (in fusion views the infrared field covers only
// part of it) and then to the canvas by zoom and origin.
#pragma once

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "flir_sdk/records.h"

namespace quarn::viewer {

// The label drawn beside a shape: its own, else a kind prefix and the id (Sp1, Bx2, El3).
QString measurement_display_label(const flir_sdk::MeasurementData& measurement);

// The read-out where the pointer is on the picture but no temperature exists.
inline const QString kNoTemperature = QStringLiteral("--");

class ImageCanvas : public QLabel {
  Q_OBJECT

 public:
  explicit ImageCanvas(QWidget* parent = nullptr);

  // Stores the picture (converted to RGBA8888 if needed) and repaints; zoom and
  // pan stay, and the read-out is taken anew for where the pointer is.
  void set_image(std::optional<QImage> picture);
  void set_ir_size(int width, int height);
  // Where the sensor lies in the picture (picture pixels); none: the whole picture.
  void set_ir_area(std::optional<QRectF> area);
  void set_measurements(std::optional<std::vector<flir_sdk::MeasurementData>> measurements);
  // Clamped to 0.05 ... 20.0; the pan offset stays.
  void set_zoom(double factor);
  double get_zoom() const { return _zoom_level; }
  void set_pan(int x, int y);
  std::pair<int, int> get_pan() const { return {_pan_x, _pan_y}; }

  const std::optional<QImage>& image() const { return _rendered_image; }
  QSize ir_size() const { return _ir_size; }
  const std::optional<QRectF>& ir_area() const { return _ir_area; }
  const std::vector<flir_sdk::MeasurementData>& measurements() const { return _measurements; }
  const QString& cursor_temp_text() const { return _cursor_temp_text; }
  const std::optional<QPoint>& cursor_pos() const { return _cursor_pos; }
  bool is_dragging() const { return _dragging; }

  // Set by the window right after construction; a missing callback is skipped.
  std::function<void(const QString& path)> _on_file_dropped;
  std::function<void()> _on_zoom_changed;
  std::function<void()> _on_resized;
  std::function<std::pair<QString, QString>(int x, int y)> _get_temperature;

  // Geometry in the current state, public for the viewer's tests.
  QPoint _image_origin() const;
  QPoint _canvas_to_image(QPointF canvas_point) const;
  QPointF _img_to_canvas(QPointF image_point) const;
  QPointF _meas_scale() const;
  QPointF _meas_coord(double ir_x, double ir_y) const;

  // Strokes the glyph outlines, then fills them: legible on any palette.
  static void _outlined_text(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
                             const QColor& fill, const QColor& outline, double outline_width = 2.0);

 signals:
  // Temperature text and coordinates text; both empty off the picture.
  void temperature_at_cursor(const QString& temperature, const QString& coordinates);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void _draw_picture(QPainter& painter);
  void _draw_measurements(QPainter& painter);
  void _draw_measurement(QPainter& painter, const flir_sdk::MeasurementData& measurement,
                         const QFont& label_font, const QFont& marker_font, double line_width);
  void _draw_cursor_temp(QPainter& painter);
  void _hide_readout();
  // Temperature under a canvas point, shown and announced; hidden off the sensor.
  void _update_readout(QPoint pointer);

  std::optional<QImage> _rendered_image;
  double _zoom_level = 1.0;
  int _pan_x = 0;
  int _pan_y = 0;
  double _drag_start_x = 0.0;
  double _drag_start_y = 0.0;
  bool _dragging = false;
  std::vector<flir_sdk::MeasurementData> _measurements;
  QSize _ir_size{0, 0};
  std::optional<QRectF> _ir_area;
  // Where the pointer was last seen over the canvas; none after it left.
  std::optional<QPoint> _last_pointer;
  QString _cursor_temp_text;
  std::optional<QPoint> _cursor_pos;

  // The smoothly scaled picture of the last repaint, reused while picture and size stay.
  QImage _scaled_cache;
  qint64 _scaled_cache_key = 0;
};

}  // namespace quarn::viewer
