// The span bar: automatic span on and off, the dragged span, and the bar's
// limits, handles and labels from the open image.
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include "flir_sdk/errors.h"
#include "image_canvas.h"
#include "range_slider.h"
#include "rendered_picture.h"
#include "span_limits.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"

namespace quarn::viewer {

void ThermalViewerApp::_on_span_auto_toggled(bool checked) {
  _range_slider->setEnabled(!checked);
  if (!_thermal_image) return;
  _thermal_image.view([&](flir_sdk::ThermalImage& image) { image.set_auto_scale(checked); });
  if (checked) {
    _render_image();
    _update_panel();
  }
  _update_span_from_image();
}

void ThermalViewerApp::_on_span_slider_changed(int low, int high) {
  if (_span_auto_check->isChecked() || !_thermal_image) return;
  const double low_value = low / 10.0;
  const double high_value = high / 10.0;
  if (low_value >= high_value) return;
  _span_min_label->setText(format_temperature(low_value, _current_unit));
  _span_max_label->setText(format_temperature(high_value, _current_unit));
  try {
    _thermal_image.view([&](flir_sdk::ThermalImage& image) { image.set_scale_range(low_value, high_value); });
  } catch (const flir_sdk::FLIRSDKError&) {
    return;  // the labels already show the requested span
  }
  // The drag's own path: no status text, no pass over events, no zoom label,
  // so the picture keeps up with the handle.
  try {
    QImage picture = to_qimage(_thermal_image->render_to_picture());
    if (picture.isNull()) return;
    _rendered_image = std::move(picture);
    _canvas->set_image(_rendered_image);
    _update_colour_scale();
  } catch (const std::exception&) {
    // The canvas keeps the previous picture.
  }
}

void ThermalViewerApp::_update_span_from_image() {
  if (!_thermal_image) return;
  const std::shared_ptr<const flir_sdk::ImageState> image = _thermal_image.state();
  if (!image->statistics) return;  // the span bar keeps its state
  const double data_min = image->statistics->min_temp;
  const double data_max = image->statistics->max_temp;

  std::optional<std::pair<double, double>> span;
  // No span (or an unreadable one): the data range stands in.
  if (!_span_auto_check->isChecked()) span = image->span.value_or(std::pair{0.0, 0.0});
  const SpanBarState state = span_bar_state(data_min, data_max, span);
  {
    const QSignalBlocker blocker(_range_slider);
    _range_slider->set_range(state.lower, state.upper);
    _range_slider->set_values(state.low, state.high);
  }
  _span_min_label->setText(format_temperature(state.low_value, _current_unit));
  _span_max_label->setText(format_temperature(state.high_value, _current_unit));
  _update_colour_scale();
}

}  // namespace quarn::viewer
