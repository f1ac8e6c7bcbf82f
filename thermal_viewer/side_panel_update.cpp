// Refreshing the side panel from the open image. Each block reads its record
// first and writes its rows only on success, so a failed read leaves the rows
// as they were.
#include <QLabel>

#include "side_panel_format.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"

namespace quarn::viewer {

void ThermalViewerApp::_update_panel() {
  if (!_thermal_image) return;
  const std::shared_ptr<const flir_sdk::ImageState> state = _thermal_image.state();
  const QString suffix = unit_suffix(_current_unit);
  // A section the image cannot give keeps what the panel showed.
  if (state->statistics) _show_statistics(*state->statistics, suffix);
  _update_measurements(suffix);
  _show_camera_info(state->camera);
  if (state->width > 0) _lbl_size->setText(panel_image_size(state->width, state->height));
  if (state->parameters) _show_thermal_parameters(*state->parameters, suffix);
  _show_text_annotations(state->text_annotations);
  _show_meterlink(state->meterlink);
  _update_inspection_sections();
}

void ThermalViewerApp::_show_statistics(const flir_sdk::ImageStatistics& stats, const QString& unit_suffix) {
  _lbl_min->setText(panel_temperature(stats.min_temp, unit_suffix));
  _lbl_max->setText(panel_temperature(stats.max_temp, unit_suffix));
  _lbl_avg->setText(panel_temperature(stats.avg_temp, unit_suffix));
  _lbl_std->setText(panel_temperature(stats.std_dev, unit_suffix));
  _lbl_hot->setText(panel_spot(stats.max_temp, stats.hot_spot, unit_suffix));
  _lbl_cold->setText(panel_spot(stats.min_temp, stats.cold_spot, unit_suffix));
  // Pixels without a temperature (left out of the values) and those outside
  // the camera's range (counted in them, though not measured).
  const size_t outside = stats.invalid_pixels + stats.out_of_range_pixels;
  _lbl_out_of_range->setText(QString::number(outside));
  _lbl_out_of_range->parentWidget()->setVisible(outside > 0);
  _lbl_statistics_note->setVisible(stats.out_of_range_pixels > 0);
}

void ThermalViewerApp::_show_camera_info(const std::optional<flir_sdk::CameraInfo>& info) {
  _lbl_model->setText(info ? text_or_missing(info->model) : kMissingValue);
  _lbl_serial->setText(info ? text_or_missing(info->serial) : kMissingValue);
  _lbl_lens->setText(info ? text_or_missing(info->lens) : kMissingValue);
}

void ThermalViewerApp::_show_thermal_parameters(const flir_sdk::ThermalParameters& params,
                                                const QString& unit_suffix) {
  _lbl_emissivity->setText(panel_emissivity(params.emissivity));
  _lbl_distance->setText(panel_distance(params.distance));
  _lbl_refl_temp->setText(panel_temperature(params.reflected_temp, unit_suffix));
  _lbl_humidity->setText(panel_humidity(params.humidity));
  _lbl_atm_temp->setText(panel_temperature(params.atmospheric_temp, unit_suffix));
}

}  // namespace quarn::viewer
