// Rendering the open image, and the palette, unit and fusion-mode choices.
#include <QApplication>
#include <QMessageBox>

#include "flir_sdk/errors.h"
#include "image_canvas.h"
#include "rendered_picture.h"
#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

// The picture and its infrared area go into locals first, and members and canvas change only when
// both calls have succeeded. An SDK error or an empty picture therefore leaves the previous
// picture on screen.
void ThermalViewerApp::_render_image() {
  if (!_thermal_image) return;
  _set_status(ui_text("status.rendering"));
  // Rendering blocks this thread, so the status text gets its chance to be painted here.
  QApplication::processEvents();
  // The pass over events may have run another open that closed this image.
  if (!_thermal_image) return;

  QImage picture;
  std::optional<QRectF> ir_area;
  try {
    picture = to_qimage(_thermal_image->render_to_picture());
    const auto [x, y, width, height] = _thermal_image->infrared_area();
    ir_area = QRectF(x, y, width, height);
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
    _set_status(ui_text("status.ready"));
    return;
  }
  // Comes before the null check, so that a malformed buffer cannot leave the rendering text
  // standing.
  _set_status(ui_text("status.ready"));
  if (picture.isNull()) return;  // a malformed buffer: keep the previous picture
  _rendered_image = std::move(picture);
  _canvas->set_ir_area(ir_area);
  _canvas->set_image(_rendered_image);
  _update_zoom_label();
  _update_colour_scale();
}

// While _palette_outside_menu is set, no entry matches and all ticks go, even though
// _current_palette still holds a preset.
void ThermalViewerApp::_check_palette_menu() {
  for (const auto& [action, preset] : _palette_action_group)
    action->setChecked(!_palette_outside_menu && preset == _current_palette);
}

void ThermalViewerApp::_on_palette_menu_change(flir_sdk::PalettePreset preset) {
  _on_palette_change(preset);
}

// The choice and its tick are stored before the image check, so they also hold while no image is
// open.
void ThermalViewerApp::_on_palette_change(flir_sdk::PalettePreset preset) {
  _current_palette = preset;
  _palette_from_file = false;
  _palette_outside_menu = false;
  _check_palette_menu();
  if (!_thermal_image) return;
  try {
    _thermal_image.view([&](flir_sdk::ThermalImage& image) { image.set_palette(preset); });
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
    return;
  }
  _render_image();
}

void ThermalViewerApp::_on_unit_menu_change(flir_sdk::TemperatureUnit unit) {
  _current_unit = unit;
  _check_exactly(_unit_action_group, unit);
  if (!_thermal_image) return;
  try {
    _thermal_image.view([&](flir_sdk::ThermalImage& image) { image.set_temperature_unit(unit); });
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
    return;
  }
  // No call to _render_image here: the unit matters to the figures in the panel and the span bar.
  _update_panel();
  _update_span_from_image();
}

void ThermalViewerApp::_on_fusion_menu_change(flir_sdk::FusionMode mode) {
  // A click on a checkable action flips its tick, so the ticks are set back even when the mode
  // stays the same.
  if (mode == _current_fusion_mode || !_thermal_image) {
    _check_exactly(_fusion_action_group, _current_fusion_mode);
    return;
  }
  const int old_width = _rendered_image ? _rendered_image->width() : 0;
  try {
    _thermal_image.view([&](flir_sdk::ThermalImage& image) { image.set_fusion_mode(mode); });
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
    _check_exactly(_fusion_action_group, _current_fusion_mode);
    return;
  }
  // Stored only after the SDK has accepted the mode; the error path above restores the ticks from
  // the old value.
  _current_fusion_mode = mode;
  _check_exactly(_fusion_action_group, mode);
  _render_image();

  // Keep the picture's size on screen when the rendered width changes
  // (a 640-wide thermal rendering becoming a 1280-wide visual one halves zoom and pan).
  const int new_width = _rendered_image ? _rendered_image->width() : 0;
  // If rendering failed, the old picture is still there, both widths agree and the view is left
  // alone. From 640 to 1280 the factor is 0.5: zoom 2.0 becomes 1.0 and a pan of (100, -15)
  // becomes (50, -7), as the cast cuts towards zero.
  if (old_width > 0 && new_width > 0 && old_width != new_width) {
    const double factor = static_cast<double>(old_width) / new_width;
    _canvas->set_zoom(_canvas->get_zoom() * factor);
    const auto [pan_x, pan_y] = _canvas->get_pan();
    _canvas->set_pan(static_cast<int>(pan_x * factor), static_cast<int>(pan_y * factor));
    _update_zoom_label();
  }
}

void ThermalViewerApp::_update_fusion_buttons() {
  for (const auto& [action, mode] : _fusion_action_group) {
    action->setEnabled(mode == flir_sdk::FusionMode::THERMAL_ONLY || _has_visual_image);
  }
}

}  // namespace quarn::viewer
