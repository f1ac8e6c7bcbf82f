// The text annotation and MeterLink sections: one row per record, made anew
// on every refresh.
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "fff_parser/fff_parser.h"
#include "side_panel_format.h"
#include "side_panel_style.h"
#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// Row widgets are deleted once control returns to the event loop.
void remove_rows(QVBoxLayout* layout) {
  // Always index 0, because the remaining items move up after each removal; takeAt returns null
  // once the layout is empty, which ends the loop.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Hidden at once, since the widget stays a child of its container until the deferred
      // deletion and would otherwise show among the new rows.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt passes ownership of the layout item to the caller. Deleting the item does not delete
    // its widget, which is why the two are disposed of separately.
    delete item;
  }
}

// caption (dim, 11 px) and value (monospace, 12 px) side by side at the left;
// an optional device name at the right end.
QWidget* record_row(QWidget* parent, const QString& caption, const QString& value,
                    const QString& device = {}) {
  // The layout and the labels below are children of this widget, so deleting the row in
  // remove_rows takes them with it.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 1, 0, 1);
  layout->setSpacing(6);
  auto* caption_label = new QLabel(caption, row);
  caption_label->setStyleSheet(panel_label_style("fg_dim", 11));
  auto* value_label = new QLabel(value, row);
  value_label->setStyleSheet(panel_value_style(color("fg_primary")));
  layout->addWidget(caption_label);
  layout->addWidget(value_label);
  // The stretch takes the spare width: it keeps caption and value together at the left and pushes
  // a device label to the right edge.
  layout->addStretch(1);
  if (!device.isEmpty()) {
    auto* device_label = new QLabel(device, row);
    device_label->setStyleSheet(panel_label_style("fg_dim", 10));
    layout->addWidget(device_label);
  }
  return row;
}

}  // namespace

// Old rows go before the empty test, so an image without annotations leaves none behind. Container
// and "none" label are switched as a pair; exactly one of them is meant to be shown.
void ThermalViewerApp::_show_text_annotations(const std::vector<fff_parser::TextAnnotation>& annotations) {
  remove_rows(_text_annot_layout);
  if (annotations.empty()) {
    _text_annot_container->hide();
    _lbl_no_text_annot->show();
    return;
  }
  _lbl_no_text_annot->hide();
  _text_annot_container->show();
  for (const auto& annotation : annotations) {
    _text_annot_layout->addWidget(record_row(_text_annot_container, QString::fromStdString(annotation.label),
                                             QString::fromStdString(annotation.value)));
  }
}

// The number of distinct device names decides where they appear: one name gets a single line above
// the rows, two or more are repeated on each row, and none means no device text. Readings from A,
// A give one line "A"; readings from A, B, A give three rows, each with its own name.
void ThermalViewerApp::_show_meterlink(const std::vector<fff_parser::MeterLinkReading>& readings) {
  remove_rows(_meterlink_layout);
  if (readings.empty()) {
    _meterlink_container->hide();
    _lbl_no_meterlink->show();
    return;
  }
  _lbl_no_meterlink->hide();
  _meterlink_container->show();

  const std::vector<std::string> devices = meterlink_devices(readings);
  if (devices.size() == 1) {
    auto* device_line = new QLabel(
        ui_text("label.meterlink_device") + QStringLiteral(": ") + QString::fromStdString(devices.front()),
        _meterlink_container);
    device_line->setStyleSheet(panel_label_style("fg_dim", 11, QStringLiteral("font-style: italic;")));
    // Placed in the same layout as the rows, so the next refresh removes it with them.
    _meterlink_layout->addWidget(device_line);
  }
  const bool name_devices_per_row = devices.size() >= 2;
  for (const auto& reading : readings) {
    // A reading without a device name gives an empty text here, and record_row then adds no device
    // label.
    const QString device = name_devices_per_row ? QString::fromStdString(reading.device) : QString();
    _meterlink_layout->addWidget(record_row(_meterlink_container, QString::fromStdString(reading.description),
                                            meterlink_value_text(reading.value, reading.unit), device));
  }
}

}  // namespace quarn::viewer
