// The side panel's widgets: built with placeholder contents, filled by
// _update_panel (side_panel_update.cpp).
#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "handler_guard.h"
#include "side_panel_format.h"
#include "side_panel_style.h"
#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// The object name limits the style to this widget; a plain background rule would also reach every
// child placed inside it.
QWidget* panel_widget(QWidget* parent) {
  auto* widget = new QWidget(parent);
  widget->setObjectName(QStringLiteral("panelBlock"));
  widget->setStyleSheet(
      QStringLiteral("QWidget#panelBlock { background-color: %1; }").arg(color("bg_panel")));
  return widget;
}

// The padding is a parameter because the table's placeholder is indented further than those of the
// row lists.
QLabel* none_label(const QString& text, int horizontal_padding, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(panel_label_style(
      "fg_dim", 11, QStringLiteral("font-style: italic; padding: 2px %1px;").arg(horizontal_padding)));
  return label;
}

// A container for one row per annotation or reading; starts empty.
QWidget* rows_container(QWidget* parent, QVBoxLayout*& layout) {
  // The layout is handed back through the reference so that the caller can keep it and add rows
  // later. The container belongs to its parent.
  QWidget* container = panel_widget(parent);
  layout = new QVBoxLayout(container);
  layout->setContentsMargins(10, 0, 10, 0);
  layout->setSpacing(2);
  return container;
}

}  // namespace

// Returns the label so that a caller can keep it, as the text annotation and MeterLink sections
// do; the other sections ignore it.
QLabel* ThermalViewerApp::_add_header_label(QVBoxLayout* layout, const QString& text) {
  auto* label = new QLabel(text, _panel_inner);
  label->setStyleSheet(
      panel_label_style("fg_accent", 13, QStringLiteral("font-weight: bold; padding: 12px 10px 2px 10px;")));
  layout->addWidget(label);
  return label;
}

// The single arg call fills both places marked %1, so the line and its background share one
// colour. The height limit keeps it one pixel thick.
void ThermalViewerApp::_add_separator(QVBoxLayout* layout) {
  auto* line = new QFrame(_panel_inner);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setStyleSheet(QStringLiteral("QFrame { color: %1; background-color: %1; border: none; "
                                     "margin: 12px 10px 2px 10px; max-height: 1px; }")
                          .arg(color("border")));
  layout->addWidget(line);
}

// Stacks the caption above its value in a widget of their own and returns only the value label.
// The whole row is still reachable as that label's parent widget, which the out-of-range row
// depends on. `value_color` is a finished colour, as color() returns it, not a theme key.
QLabel* ThermalViewerApp::_add_info_row(QVBoxLayout* layout, const QString& caption, const QString& value,
                                        const std::optional<QString>& value_color) {
  QWidget* row = panel_widget(_panel_inner);
  auto* row_layout = new QVBoxLayout(row);
  row_layout->setContentsMargins(10, 1, 10, 1);
  row_layout->setSpacing(0);
  auto* caption_label = new QLabel(caption, row);
  caption_label->setStyleSheet(panel_label_style("fg_dim", 11));
  auto* value_label = new QLabel(value, row);
  value_label->setStyleSheet(
      panel_value_style(value_color.value_or(color("fg_primary")), QStringLiteral("padding-left: 8px;")));
  row_layout->addWidget(caption_label);
  row_layout->addWidget(value_label);
  layout->addWidget(row);
  return value_label;
}

// Adds the sections from top to bottom, so the order of the calls is the order on screen.
// _panel_inner and _panel_layout must exist before it runs. The widgets have Qt parents that
// delete them; the members only point at them for later filling. A second call would add a second
// set and leave the members pointing at that one.
void ThermalViewerApp::_build_side_panel() {
  QVBoxLayout* layout = _panel_layout;

  // Folder navigation.
  QWidget* nav_row = panel_widget(_panel_inner);
  auto* nav_layout = new QHBoxLayout(nav_row);
  nav_layout->setContentsMargins(10, 8, 10, 4);
  nav_layout->setSpacing(6);
  _btn_prev = new QPushButton(QStringLiteral("\u25C0  ") + ui_text("nav.previous_image"), nav_row);
  _btn_next = new QPushButton(ui_text("nav.next_image") + QStringLiteral("  \u25B6"), nav_row);
  // Both buttons start disabled, so no click can ask for a neighbouring image until they are
  // enabled.
  _btn_prev->setEnabled(false);
  _btn_next->setEnabled(false);
  // The lambda takes the checked state that clicked sends and drops it. Naming `this` as the
  // context ends the connection when the window goes.
  connect(_btn_prev, &QPushButton::clicked, this, guarded([this](bool) { _on_prev_image(); }));
  connect(_btn_next, &QPushButton::clicked, this, guarded([this](bool) { _on_next_image(); }));
  nav_layout->addWidget(_btn_prev);
  nav_layout->addWidget(_btn_next);
  layout->addWidget(nav_row);

  _lbl_nav_counter = new QLabel(QString(), _panel_inner);
  _lbl_nav_counter->setAlignment(Qt::AlignCenter);
  _lbl_nav_counter->setStyleSheet(
      panel_label_style("fg_dim", 11, QStringLiteral("padding: 0px 10px 4px 10px;")));
  layout->addWidget(_lbl_nav_counter);

  _add_separator(layout);
  _add_separator(layout);

  // Statistics.
  _add_header_label(layout, ui_text("report.temperature_data"));
  // Rows start with the missing-value mark, so the panel is readable before any image has filled
  // it.
  _lbl_min = _add_info_row(layout, ui_text("label.min_temp"), kMissingValue);
  _lbl_max = _add_info_row(layout, ui_text("label.max_temp"), kMissingValue);
  _lbl_avg = _add_info_row(layout, ui_text("label.avg_temp"), kMissingValue);
  _lbl_std = _add_info_row(layout, ui_text("label.std_dev"), kMissingValue);
  _lbl_hot = _add_info_row(layout, ui_text("label.hot_spot"), kMissingValue, color("fg_hot"));
  _lbl_cold = _add_info_row(layout, ui_text("label.cold_spot"), kMissingValue, color("fg_cold"));
  // Shown only for images with pixels outside the calibration.
  _lbl_out_of_range = _add_info_row(layout, ui_text("label.out_of_range"), QString());
  // Hides the parent, which is the whole row; hiding the value label alone would leave its caption
  // standing without a value.
  _lbl_out_of_range->parentWidget()->setVisible(false);
  _lbl_statistics_note = new QLabel(ui_text("label.statistics_out_of_range"), _panel_inner);
  // Wrapping lets a long translation run over several lines instead of widening the panel.
  _lbl_statistics_note->setWordWrap(true);
  _lbl_statistics_note->setStyleSheet(
      panel_label_style("fg_hot", 10, QStringLiteral("padding: 2px 10px 0px 10px;")));
  _lbl_statistics_note->setVisible(false);
  layout->addWidget(_lbl_statistics_note);

  // Measurements.
  _add_separator(layout);
  _add_header_label(layout, ui_text("label.measurements"));
  QWidget* table_box = panel_widget(_panel_inner);
  auto* table_layout = new QVBoxLayout(table_box);
  table_layout->setContentsMargins(10, 4, 10, 0);
  // Starts without rows. The five columns match the five header texts below and the label, type,
  // min, max and avg of a MeasurementRow.
  _meas_table = new QTableWidget(0, 5, table_box);
  _meas_table->setHorizontalHeaderLabels({ui_text("label.meas_label"), ui_text("label.meas_type"),
                                          ui_text("label.meas_min"), ui_text("label.meas_max"),
                                          ui_text("label.meas_avg")});
  // Label and type as wide as their texts in every language; the values share the rest.
  _meas_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The call without a column number sets all columns, so it has to come before these two;
  // afterwards it would undo them.
  _meas_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  _meas_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  _meas_table->verticalHeader()->setVisible(false);
  // The table only shows values, so a double click or a key press must not open a cell editor.
  _meas_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A click on any cell selects its whole row, and only one row at a time, so the selection stands
  // for a single measurement.
  _meas_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  _meas_table->setSelectionMode(QAbstractItemView::SingleSelection);
  // The vertical Minimum policy treats the table's size hint as its least height, so the layout
  // may stretch the table but not squeeze it below that.
  _meas_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  _meas_table->setStyleSheet(
      QStringLiteral("QTableWidget { background-color: %1; }").arg(color("bg_widget")));
  // The table starts hidden and the label below it visible, which is the right state while there
  // are no measurements.
  _meas_table->hide();
  table_layout->addWidget(_meas_table);
  layout->addWidget(table_box);
  _lbl_no_meas = none_label(ui_text("label.no_measurements"), 18, _panel_inner);
  layout->addWidget(_lbl_no_meas);

  // Camera.
  _add_separator(layout);
  _add_header_label(layout, ui_text("report.camera_info"));
  _lbl_model = _add_info_row(layout, ui_text("label.camera_model"), kMissingValue);
  _lbl_serial = _add_info_row(layout, ui_text("label.serial_number"), kMissingValue);
  _lbl_lens = _add_info_row(layout, ui_text("label.lens"), kMissingValue);
  _lbl_size = _add_info_row(layout, ui_text("label.image_size"), kMissingValue);

  // Thermal parameters.
  _add_separator(layout);
  _add_header_label(layout, ui_text("report.thermal_params"));
  _lbl_emissivity = _add_info_row(layout, ui_text("label.emissivity"), kMissingValue);
  _lbl_distance = _add_info_row(layout, ui_text("label.distance"), kMissingValue);
  _lbl_refl_temp = _add_info_row(layout, ui_text("label.reflected_temp"), kMissingValue);
  _lbl_humidity = _add_info_row(layout, ui_text("label.humidity"), kMissingValue);
  _lbl_atm_temp = _add_info_row(layout, ui_text("label.atm_temp"), kMissingValue);
  // Puts its sections into the same layout, so the place of this call puts them between the
  // thermal parameters and the text annotations.
  _build_inspection_sections(layout);

  // Text annotations.
  _add_separator(layout);
  _text_annot_header = _add_header_label(layout, ui_text("label.text_annotations"));
  // Fills _text_annot_layout as well as returning the container; rows added to that layout later
  // appear here, above the placeholder label.
  _text_annot_container = rows_container(_panel_inner, _text_annot_layout);
  layout->addWidget(_text_annot_container);
  _lbl_no_text_annot = none_label(ui_text("label.no_text_annotations"), 10, _panel_inner);
  layout->addWidget(_lbl_no_text_annot);

  // MeterLink.
  _add_separator(layout);
  _meterlink_header = _add_header_label(layout, ui_text("label.meterlink"));
  _meterlink_container = rows_container(_panel_inner, _meterlink_layout);
  layout->addWidget(_meterlink_container);
  _lbl_no_meterlink = none_label(ui_text("label.no_meterlink"), 10, _panel_inner);
  layout->addWidget(_lbl_no_meterlink);

  // Must stay last: it takes up the spare height, which would otherwise be spread between the rows
  // above.
  layout->addStretch(1);
}

}  // namespace quarn::viewer
