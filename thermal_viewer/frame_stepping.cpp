// The frames of a recording: the frame bar under the picture and showing a
// frame. A frame is a new image object each time, so the window's settings are
// applied to it again; the span the user sees stays fixed while frames change,
// as thermographers compare frames on one scale.
#include <QCheckBox>
#include <QLayout>
#include <QTimer>

#include "flir_sdk/errors.h"
#include "frame_bar.h"
#include "handler_guard.h"
#include "image_canvas.h"
#include "rendered_picture.h"
#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

void ThermalViewerApp::_build_frame_bar(QWidget* parent) {
  _frame_bar = new FrameBar(parent);
  _frame_bar->_on_frame_requested = [this](size_t index) { _show_frame(index); };
  _frame_bar->add_keys(this);
  _index_timer = new QTimer(this);
  _index_timer->setInterval(100);
  connect(_index_timer, &QTimer::timeout, this, [this] {
    run_guarded([this] {
      if (_follow_index()) _index_timer->stop();
    });
  });
}

bool ThermalViewerApp::_follow_index() {
  bool complete = true;
  const size_t found = _thermal_image.frames_indexed(&complete);
  _frame_bar->grow(found, complete);
  if (!complete) return false;
  _frame_bar->set_rate(_thermal_image.playback_rate());
  _show_file_warnings();
  return true;
}

void ThermalViewerApp::_apply_view_settings(flir_sdk::ThermalImage& image) {
  image.set_temperature_unit(_current_unit);
  if (!_palette_from_file) image.set_palette(_current_palette);
  image.set_auto_scale(false);
  _remember_file_parameters(image);
}

void ThermalViewerApp::_show_frame(size_t index) {
  if (!_thermal_image.is_sequence() || index == _thermal_image.frame_index()) return;
  const bool auto_span = _span_auto_check->isChecked();
  std::optional<std::pair<double, double>> span;
  if (!auto_span) {
    try {
      span = _thermal_image->get_scale_range();
    } catch (const flir_sdk::FLIRSDKError&) {
      // The frame keeps the span it was stored with.
    }
  }

  try {
    _thermal_image.select_frame(index);
  } catch (const flir_sdk::FLIRSDKError& error) {
    _frame_bar->set_playing(false);
    _set_status(ui_text("frames.damaged",
                        {{"index", std::to_string(index + 1)}, {"reason", std::string(error.what())}}));
    if (!_thermal_image) {
      destroy();
      _frame_bar->set_frames(0, 0.0);
      return;
    }
    _frame_bar->show_position(_thermal_image.frame_index(),
                              _frame_seconds(*_thermal_image, _thermal_image.frame_index()));
    return;
  }

  try {
    _thermal_image.view([&](flir_sdk::ThermalImage& frame) {
      _apply_view_settings(frame);
      if (auto_span) {
        frame.set_auto_scale(true);
      } else if (span && span->first < span->second) {
        frame.set_scale_range(span->first, span->second);
      }
      frame.set_fusion_mode(_current_fusion_mode);
    });
  } catch (const flir_sdk::FLIRSDKError&) {
    // A setting the frame cannot take leaves it as stored.
  }
  flir_sdk::ThermalImage& frame = *_thermal_image;

  // The drag's own path: no pass over events while frames are played.
  try {
    QImage picture = to_qimage(frame.render_to_picture());
    const auto [x, y, width, height] = frame.infrared_area();
    if (!picture.isNull()) {
      _rendered_image = std::move(picture);
      _canvas->set_ir_area(QRectF(x, y, width, height));
      _canvas->set_image(_rendered_image);
    }
  } catch (const flir_sdk::FLIRSDKError& error) {
    _set_status(QString::fromStdString(error.what()));
  }
  _update_panel();
  _update_span_from_image();
  _frame_bar->show_position(index, _frame_seconds(frame, index));
}

double ThermalViewerApp::_frame_seconds(flir_sdk::ThermalImage& frame, size_t index) {
  if (_first_frame_taken) {
    try {
      if (const auto taken = frame.get_date_taken()) {
        const double seconds = static_cast<double>(taken->utc_seconds - _first_frame_taken->utc_seconds) +
                               (taken->milliseconds - _first_frame_taken->milliseconds) / 1000.0;
        if (seconds >= 0.0) return seconds;
      }
    } catch (const flir_sdk::FLIRSDKError&) {
    }
  }
  const double rate = _thermal_image.playback_rate();
  return rate > 0.0 ? static_cast<double>(index) / rate : 0.0;
}

}  // namespace quarn::viewer
