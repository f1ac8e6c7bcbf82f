/*
 * Filters the canvas's events and turns left-button drags into new, moved or reshaped measurement
 * shapes, working in sensor pixels. A press starts either a draft (_draft_from) or a move
 * (_moving), never both; moves of the pointer update it and the release ends it. A draft lives on
 * the overlay until the release hands it to on_drawn, while a move reports every changed geometry
 * through on_moved as it goes. The canvas's measurements are only read here, so it is for the
 * callbacks' owner to apply the changes.
 */
#include "canvas_shape_input.h"

#include <QEvent>
#include <QMouseEvent>
#include <cmath>

#include "canvas_geometry.h"
#include "image_canvas.h"
#include "shape_overlay.h"

namespace quarn::viewer {

namespace {

// How near (in canvas pixels) a press must come to a spot or line to take it.
constexpr double kPickRadius = 6.0;

}  // namespace

std::optional<QPointF> canvas_to_sensor(const ImageCanvas& canvas, QPointF canvas_point) {
  if (!canvas.image()) return std::nullopt;
  const QPoint origin = canvas._image_origin();
  const double z = canvas.get_zoom();
  // Undoes origin and zoom first, then the sensor's offset and scale. With origin (10, 20) and
  // zoom 2, canvas point (50, 60) is picture point (20, 20); an area starting at (4, 4) with scale
  // 2 makes that sensor point (8, 8).
  const QPointF picture_point = (canvas_point - QPointF(origin)) / z;
  const QRectF area = canvas_geometry::sensor_area(canvas.image()->size(), canvas.ir_area());
  const QPointF scale = canvas._meas_scale();
  return QPointF((picture_point.x() - area.left()) / scale.x(), (picture_point.y() - area.top()) / scale.y());
}

// The canvas becomes the QObject parent and so deletes this object; the overlay is merely pointed
// to and must outlive the events handled here.
CanvasShapeInput::CanvasShapeInput(ImageCanvas* canvas, ShapeOverlay* overlay)
    : QObject(canvas), _canvas(canvas), _overlay(overlay) {
  canvas->installEventFilter(this);
}

void CanvasShapeInput::set_tool(std::optional<MeasureTool> tool) {
  // Must come before the tool changes: a drag in progress reads *_tool again, so it would go on
  // with the new tool, or with none at all.
  cancel();
  _tool = tool;
  _canvas->setCursor(Qt::CrossCursor);
}

// Runs no callback. With both states cleared busy() is false, and the release that follows goes on
// to the canvas.
void CanvasShapeInput::cancel() {
  _draft_from.reset();
  _moving.reset();
  _overlay->set_draft(std::nullopt);
}

QSize CanvasShapeInput::_sensor_size() const {
  const QSize ir = _canvas->ir_size();
  // With an unknown sensor size, picture pixels stand in for sensor pixels, in line with the
  // factor 1.0 from canvas_geometry::meas_scale.
  if (ir.width() > 0 && ir.height() > 0) return ir;
  return _canvas->image() ? _canvas->image()->size() : QSize();
}

QPoint CanvasShapeInput::_sensor_pixel(QPointF sensor_point) const {
  // Floor keeps points just outside the sensor outside: -0.3 becomes -1, while a cast would make
  // it 0 and let a drawing start there.
  return QPoint(static_cast<int>(std::floor(sensor_point.x())),
                static_cast<int>(std::floor(sensor_point.y())));
}

// Runs before the canvas's own handlers. Returning true keeps the event from the canvas; a press
// or release that is not claimed returns false and reaches it.
bool CanvasShapeInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _canvas) {
    switch (event->type()) {
      case QEvent::Resize:
        // The canvas already has its new size when the resize event arrives, so the overlay can
        // copy it and keep covering the canvas.
        _overlay->setGeometry(_canvas->rect());
        break;
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) return _press(mouse->position());
        break;
      }
      case QEvent::MouseMove:
        // Never claimed: the canvas keeps showing the temperature under the pointer.
        _drag(static_cast<QMouseEvent*>(event)->position());
        break;
      case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) return _release(mouse->position());
        break;
      }
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool CanvasShapeInput::_press(QPointF position) {
  if (!_tool) return false;
  const auto sensor_point = canvas_to_sensor(*_canvas, position);
  if (!sensor_point) return false;
  const QSize sensor = _sensor_size();

  if (*_tool == MeasureTool::select) {
    // Handles are tried before shapes, so a handle of the selected shape wins over another shape
    // beneath it.
    if (const auto handle = _handle_at(*sensor_point)) {
      const auto& [taken, shape] = *handle;
      // A handle is found only when something is selected, so the selection can be dereferenced.
      // The shape is both start and last, so nothing is reported until it changes.
      _moving = Move{*_overlay->selection(), shape, *sensor_point, shape, taken.anchor};
      return true;
    }
    const auto& measurements = _canvas->measurements();
    const auto index = shape_at(measurements, *sensor_point, _pick_tolerance());
    if (!index) {
      if (on_selected) on_selected(std::nullopt);
      return false;  // a press beside every shape pans, as without a tool
    }
    const auto& measurement = measurements[*index];
    const ShapeRef ref{measurement.mtype, measurement.mid};
    if (on_selected) on_selected(ref);
    // A measurement without a geometry is still selected and the press claimed, but no move
    // begins.
    if (const auto geometry = geometry_of(measurement))
      _moving = Move{ref, *geometry, *sensor_point, *geometry, std::nullopt};
    return true;
  }

  const QPoint pixel = _sensor_pixel(*sensor_point);
  // For a 320 by 240 sensor this accepts x 0 to 319 and y 0 to 239.
  if (!QRect(QPoint(0, 0), sensor).contains(pixel)) return false;  // drawing starts on the sensor
  _draft_from = pixel;
  _overlay->set_draft(draft_shape(*_tool, pixel, pixel, sensor));
  return true;
}

std::optional<std::pair<ShapeHandle, ShapeGeometry>> CanvasShapeInput::_handle_at(
    QPointF sensor_point) const {
  const auto& selection = _overlay->selection();
  if (!selection) return std::nullopt;
  const auto& measurements = _canvas->measurements();
  // The shape is looked up anew in the canvas's measurements at each call, so handles follow it
  // after a move; a selection no longer in the list has none.
  const auto index = find_shape(measurements, *selection);
  const auto shape = index ? geometry_of(measurements[*index]) : std::nullopt;
  if (!shape) return std::nullopt;
  for (const ShapeHandle& handle : shape_handles(*shape)) {
    // Distance is taken to the handle pixel's centre: a handle at (10, 10) is measured from (10.5,
    // 10.5).
    const QPointF d = sensor_point - (QPointF(handle.at) + QPointF(0.5, 0.5));
    if (std::hypot(d.x(), d.y()) <= _pick_tolerance()) return std::pair{handle, *shape};
  }
  return std::nullopt;
}

double CanvasShapeInput::_pick_tolerance() const {
  const double pixels_per_sensor = _canvas->get_zoom() * std::max(_canvas->_meas_scale().x(), 1e-9);
  // Keeps the reach constant on screen: at zoom 2 and scale 2 it is 6 / 4 = 1.5 sensor pixels. At
  // zoom 20 it would shrink to 0.15, so 0.5 is the least. The 1e-9 above prevents a division by
  // zero.
  return std::max(0.5, kPickRadius / pixels_per_sensor);
}

void CanvasShapeInput::_drag(QPointF position) {
  const auto sensor_point = canvas_to_sensor(*_canvas, position);
  if (!busy()) {
    // The select tool shows what a press would take; a pan drag keeps its hand.
    if (_tool == MeasureTool::select && !_canvas->is_dragging()) {
      const auto handle = sensor_point ? _handle_at(*sensor_point) : std::nullopt;
      const bool over_shape =
          sensor_point && shape_at(_canvas->measurements(), *sensor_point, _pick_tolerance());
      if (handle) {
        // The cursor follows the line from anchor to handle: from (10, 10) to (30, 20) the product
        // 20 * 10 is positive, the falling diagonal; to (30, 5) it is negative, the rising one.
        const QPoint diagonal = handle->first.at - handle->first.anchor;
        _canvas->setCursor(diagonal.x() * diagonal.y() >= 0 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
      } else {
        _canvas->setCursor(over_shape ? Qt::SizeAllCursor : Qt::CrossCursor);
      }
    }
    return;
  }
  if (!sensor_point) return;
  if (_draft_from) {
    _overlay->set_draft(draft_shape(*_tool, *_draft_from, _sensor_pixel(*sensor_point), _sensor_size()));
    return;
  }
  ShapeGeometry target = _moving->start;
  if (_moving->anchor) {
    // A handle: the shape is redrawn from the pixel opposite it; a drag that
    // would leave no shape keeps the last one.
    const auto tool = tool_for_kind(_moving->ref.mtype);
    const auto reshaped =
        tool ? draft_shape(*tool, *_moving->anchor, _sensor_pixel(*sensor_point), _sensor_size())
             : std::nullopt;
    if (!reshaped) return;
    target = *reshaped;
    // A line keeps its direction whichever end was taken.
    if (target.points.size() == 2 && _moving->start.points.size() == 2 &&
        _moving->start.points[1] == *_moving->anchor) {
      // Taking the first end anchors the second, and the redrawn line begins at its anchor, so the
      // points are swapped back into their old order.
      std::swap(target.points[0], target.points[1]);
    }
  } else {
    // Measured from where the drag began and applied to the starting shape, so rounding does not
    // build up: three moves of 0.4 make 1.2 and a step of 1, where rounding them singly would give
    // 0.
    const QPointF delta = *sensor_point - _moving->grab;
    const QPoint step(static_cast<int>(std::lround(delta.x())), static_cast<int>(std::lround(delta.y())));
    target = moved_shape(_moving->start, step, _sensor_size());
  }
  // Many pointer events fall within one sensor pixel; on_moved runs only when the geometry
  // differs.
  if (target == _moving->last) return;
  _moving->last = target;
  if (on_moved) on_moved(_moving->ref, target);
}

bool CanvasShapeInput::_release(QPointF position) {
  if (_moving) {
    // The last geometry has already gone out through on_moved, so there is nothing more to report.
    _moving.reset();
    return true;
  }
  if (!_draft_from) return false;
  const auto sensor_point = canvas_to_sensor(*_canvas, position);
  // If the picture has gone during the drag, the starting pixel serves as the end too.
  const QPoint end = sensor_point ? _sensor_pixel(*sensor_point) : *_draft_from;
  const auto shape = draft_shape(*_tool, *_draft_from, end, _sensor_size());
  // State and draft are cleared before on_drawn runs, so its handler finds busy() false and may
  // change the tool. A drag that made no shape is still claimed, but reports nothing.
  _draft_from.reset();
  _overlay->set_draft(std::nullopt);
  if (shape && on_drawn) on_drawn(*shape);
  return true;
}

}  // namespace quarn::viewer
