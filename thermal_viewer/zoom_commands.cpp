// The window's zoom commands and the zoom read-out in the status bar.
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "handler_guard.h"
#include "image_canvas.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"
#include "zoom_label.h"

namespace quarn::viewer {

namespace {

constexpr double kZoomStep = 1.25;
constexpr int kFitRetryMs = 50;

}  // namespace

QString zoom_label_text(double zoom) {
  // Exact halves go to the even neighbour, as printf's %.0f; Qt's own
  // formatting (QString::asprintf) would round them up.
  return format_fixed(zoom * 100.0, 0) + '%';
}

void ThermalViewerApp::_zoom_in() {
  _canvas->set_zoom(_canvas->get_zoom() * kZoomStep);
  _update_zoom_label();
}

void ThermalViewerApp::_zoom_out() {
  _canvas->set_zoom(_canvas->get_zoom() / kZoomStep);
  _update_zoom_label();
}

void ThermalViewerApp::_zoom_fit() {
  if (!_rendered_image) return;
  const int canvas_width = _canvas->width();
  const int canvas_height = _canvas->height();
  if (canvas_width <= 1 || canvas_height <= 1) {
    // The canvas has no size before the window is first laid out.
    QTimer::singleShot(kFitRetryMs, this, [this] { run_guarded([&] { _zoom_fit(); }); });
    return;
  }
  _canvas->set_pan(0, 0);
  _canvas->set_zoom(std::min(static_cast<double>(canvas_width) / _rendered_image->width(),
                             static_cast<double>(canvas_height) / _rendered_image->height()));
  _fitted_zoom = _canvas->get_zoom();
  _update_zoom_label();
}

void ThermalViewerApp::_on_canvas_resized() {
  // A fitted picture (neither zoomed nor panned since) stays fitted.
  if (_fitted_zoom && _canvas->get_zoom() == *_fitted_zoom && _canvas->get_pan() == std::pair{0, 0})
    _zoom_fit();
}

void ThermalViewerApp::_zoom_actual() {
  _canvas->set_pan(0, 0);
  _canvas->set_zoom(1.0);
  _update_zoom_label();
}

void ThermalViewerApp::_on_zoom_changed() {
  _update_zoom_label();
}

void ThermalViewerApp::_update_zoom_label() {
  _zoom_label->setText(zoom_label_text(_canvas->get_zoom()));
}

}  // namespace quarn::viewer
