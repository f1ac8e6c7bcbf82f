// The measurement table: one row per shape stored in the image; the same list
// goes to the canvas, which draws the shapes.
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "image_canvas.h"
#include "measure_tools.h"
#include "side_panel_format.h"
#include "theme.h"
#include "thermal_viewer_app.h"

namespace quarn::viewer {

namespace {

// Builds one table cell. An empty `tooltip` or `text_color` leaves that property unset, so callers
// can pass the row's fields on unchecked. The item has no owner until setItem hands it to the
// table, which then deletes it.
QTableWidgetItem* cell(const QString& text, const QString& tooltip = {}, const QString& text_color = {}) {
  auto* item = new QTableWidgetItem(text);
  if (!tooltip.isEmpty()) item->setToolTip(tooltip);
  if (!text_color.isEmpty()) item->setForeground(QColor(text_color));
  return item;
}

}  // namespace

// Without an open image the list stays empty and still goes through _show_measurements, so the
// canvas and the table drop what they showed before.
void ThermalViewerApp::_update_measurements(const QString& unit_suffix) {
  // Unreadable measurements show as none.
  std::vector<flir_sdk::MeasurementData> measurements;
  if (_thermal_image) measurements = _thermal_image.state()->measurements;
  _show_measurements(measurements, unit_suffix);
  // Told last, once the canvas and the table both hold the new list.
  if (_measure_tools) _measure_tools->measurements_shown();
}

void ThermalViewerApp::_show_measurements(const std::vector<flir_sdk::MeasurementData>& measurements,
                                          const QString& unit_suffix) {
  // Done before the test for an empty list, so the canvas also learns that no shapes are left.
  if (_canvas) _canvas->set_measurements(measurements);
  // Dropping all rows deletes their items; the early return below then leaves no old rows in the
  // hidden table.
  _meas_table->setRowCount(0);
  if (measurements.empty()) {
    _meas_table->hide();
    _lbl_no_meas->show();
    return;
  }
  _lbl_no_meas->hide();
  _meas_table->show();
  _meas_table->setRowCount(static_cast<int>(measurements.size()));
  const auto range = _thermal_image ? calibrated_range(_thermal_image.state()->camera) : std::nullopt;
  // Also counts the rows for the height below: after 3 measurements it is 3, giving the header,
  // three default row heights and 4 px.
  int row_index = 0;
  for (const auto& measurement : measurements) {
    const MeasurementRow row = measurement_row(measurement, unit_suffix, range);
    _meas_table->setItem(row_index, 0, cell(row.label));
    _meas_table->setItem(row_index, 1, cell(row.type));
    _meas_table->setItem(row_index, 2,
                         cell(row.min, row.min_tooltip, row.min_marked ? color("fg_cold") : QString()));
    _meas_table->setItem(row_index, 3,
                         cell(row.max, row.max_tooltip, row.max_marked ? color("fg_hot") : QString()));
    _meas_table->setItem(row_index, 4, cell(row.avg, row.avg_tooltip));
    ++row_index;
  }
  // Tall enough for every row: the panel's scroll area scrolls, not the table.
  _meas_table->setFixedHeight(_meas_table->horizontalHeader()->height() +
                              _meas_table->verticalHeader()->defaultSectionSize() * row_index + 4);
}

}  // namespace quarn::viewer
