// Opening an image: the Open dialog and the steps from a path to a shown picture.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <stdexcept>

#include "flir_sdk/errors.h"
#include "flir_sdk/palette_names.h"
#include "frame_bar.h"
#include "image_canvas.h"
#include "range_slider.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

QString window_title_for(const QString& path) {
  return QString::fromUtf8(APP_TITLE.data(), static_cast<qsizetype>(APP_TITLE.size())) + " - " +
         QFileInfo(path).fileName();
}

}  // namespace

void ThermalViewerApp::_on_open_file() {
  if (!_changes_may_go()) return;
  // Starts in the open image's folder, where the next image usually is.
  const QString start = _file_path ? QFileInfo(*_file_path).path() : QString();
  const QString path = QFileDialog::getOpenFileName(this, ui_text("menu.open"), start, open_dialog_filter());
  if (!path.isEmpty()) _open_image(path);
}

void ThermalViewerApp::_open_image(const QString& path) {
  _set_status(ui_text("status.loading"));
  QApplication::processEvents();

  // The canvas and _rendered_image keep the previous picture until a new render.
  destroy();
  _show_file_warnings();

  try {
    flir_sdk::ThermalImage image(path.toStdString());
    if (image.is_recording()) {
      // A recording is shown frame by frame through a player.
      image.close();
      _thermal_image.open_sequence(path.toStdString());
    } else {
      _thermal_image.emplace(std::move(image));
    }
    // The image keeps the palette it stores, as the command line renders
    // it; the menu ticks it when it is one of the menu's, else none.
    const std::string stored_name = _thermal_image->get_palette_name();
    const auto stored = flir_sdk::preset_for_stored_palette(stored_name);
    _palette_from_file = !stored_name.empty() && stored_name != "unknown";
    _palette_outside_menu = _palette_from_file && !stored;
    if (stored) _current_palette = *stored;
    _check_palette_menu();
    _thermal_image.view([&](flir_sdk::ThermalImage& image) { _apply_view_settings(image); });
    _file_path = path;
  } catch (const flir_sdk::FLIRSDKError& error) {
    // The status bar stops saying "Loading" before the box asks for attention.
    destroy();
    _set_status(ui_text("status.ready"));
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
    return;
  } catch (const flir_sdk::FileNotFoundError& error) {
    destroy();
    _set_status(ui_text("status.ready"));
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
    return;
  } catch (const std::invalid_argument& error) {
    destroy();
    _set_status(ui_text("status.ready"));
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
    return;
  } catch (const std::exception& error) {
    destroy();
    _set_status(ui_text("status.ready"));
    QMessageBox::critical(this, ui_text("error.sdk_error"),
                          "Unexpected error: " + QString::fromStdString(error.what()));
    return;
  }

  _canvas->set_ir_size(_thermal_image->width(), _thermal_image->height());
  _has_visual_image = _thermal_image->has_visual_image();
  _update_fusion_buttons();
  if (!_has_visual_image && _current_fusion_mode != flir_sdk::FusionMode::THERMAL_ONLY) {
    _current_fusion_mode = flir_sdk::FusionMode::THERMAL_ONLY;
    _check_exactly(_fusion_action_group, _current_fusion_mode);
  }
  try {
    _thermal_image.view([&](flir_sdk::ThermalImage& image) { image.set_fusion_mode(_current_fusion_mode); });
  } catch (const flir_sdk::FLIRSDKError&) {
    // An image without fusion data renders thermal only.
  }

  const QString folder = QFileInfo(path).path();
  if (_folder_images.isEmpty() || QFileInfo(_folder_images.first()).path() != folder) {
    _build_folder_list(path);
  } else if (const qsizetype index = _folder_images.indexOf(path); index >= 0) {
    _folder_index = static_cast<int>(index);
  } else {
    _build_folder_list(path);
  }

  // Every opened image starts with automatic span off.
  {
    const QSignalBlocker blocker(_span_auto_check);
    _span_auto_check->setChecked(false);
  }
  _range_slider->setEnabled(true);

  // The rest of a recording's frames are indexed behind the first; the bar
  // grows as they are found.
  _frame_bar->set_frames(0, 0.0);
  if (!_follow_index()) _index_timer->start();
  _first_frame_taken.reset();
  if (_thermal_image.is_sequence()) {
    try {
      _first_frame_taken = _thermal_image->get_date_taken();
    } catch (const flir_sdk::FLIRSDKError&) {
      // The bar counts time from the frame rate instead.
    }
  }
  _render_image();
  _zoom_fit();
  _isotherm_limits_unit.reset();  // a new image gets limits of its own
  _update_panel();
  _update_span_from_image();
  _update_nav_buttons();
  setWindowTitle(window_title_for(path));
  _set_status(ui_text("status.ready"));
  _show_file_warnings();
}

}  // namespace quarn::viewer
