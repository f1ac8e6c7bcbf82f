/*
 * Builds a caption and a spin box for each row of the parameter table and fills the boxes from a
 * parameter record. The boxes start disabled; show_values sets their limits, suffix and value for
 * the current unit and enables them, and clear disables them again. A user's edit leaves as
 * parameter_changed carrying the number as displayed, so the receiver has to convert percentages
 * and units itself.
 */
#include "parameter_editor.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "panel_editor_style.h"
#include "temperature_units.h"
#include "viewer_tables.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// The enumerator doubles as the index into the spec table and the box array, so the enumerators
// and the rows of EDITABLE_PARAMETERS must stay in the same order. Otherwise parameter_spec would
// return another parameter's limits.
size_t index_of(ThermalParameter parameter) {
  return static_cast<size_t>(parameter);
}

QString suffix_for(const ParameterSpec& spec, flir_sdk::TemperatureUnit unit) {
  if (spec.is_temperature) return unit_suffix(unit);
  if (spec.parameter == ThermalParameter::DISTANCE) return QStringLiteral(" m");
  if (spec.parameter == ThermalParameter::HUMIDITY) return QStringLiteral("%");
  return QString();
}

}  // namespace

const ParameterSpec& parameter_spec(ThermalParameter parameter) {
  return EDITABLE_PARAMETERS[index_of(parameter)];
}

double shown_parameter_value(const flir_sdk::ThermalParameters& params, ThermalParameter parameter) {
  switch (parameter) {
    case ThermalParameter::EMISSIVITY:
      return params.emissivity;
    case ThermalParameter::REFLECTED_TEMP:
      return params.reflected_temp;
    case ThermalParameter::DISTANCE:
      return params.distance;
    case ThermalParameter::ATMOSPHERIC_TEMP:
      return params.atmospheric_temp;
    case ThermalParameter::HUMIDITY:
      // The record holds humidity as a fraction: 0.5 is shown as 50, to match the limits of 0 to
      // 100.
      return params.humidity * 100.0;
    case ThermalParameter::EXT_OPTICS_TEMP:
      return params.ext_optics_temp;
    case ThermalParameter::EXT_OPTICS_TRANSMISSION:
      return params.ext_optics_transmission;
  }
  // Reached only by a value outside the enumeration. As the switch has no default, a compiler can
  // warn when a new enumerator lacks a case.
  return 0.0;
}

ParameterEditor::ParameterEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("parameterEditor"));
  setStyleSheet(QStringLiteral("QWidget#parameterEditor { background-color: %1; }").arg(color("bg_panel")) +
                panel_spin_box_style());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 4, 10, 2);
  layout->setSpacing(4);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(3);
  grid->setColumnStretch(0, 1);
  int row = 0;
  for (const ParameterSpec& spec : EDITABLE_PARAMETERS) {
    auto* caption = new QLabel(ui_text(spec.caption_key), this);
    caption->setWordWrap(true);
    caption->setStyleSheet(panel_label_style("fg_dim", 11));
    auto* box = new QDoubleSpinBox(this);
    box->setLocale(shown_number_locale());  // the decimal separator of the panel's labels
    box->setDecimals(spec.decimals);
    box->setSingleStep(spec.step);
    box->setRange(spec.minimum, spec.maximum);
    box->setKeyboardTracking(false);  // typed values apply on Enter or leaving the box
    box->setAccelerated(true);
    box->setFixedWidth(116);
    box->setAlignment(Qt::AlignRight);
    box->setEnabled(false);
    WheelNeedsFocus::install(box);
    const ThermalParameter parameter = spec.parameter;
    // Connected after setRange, which moves a box from its initial 0 to a higher minimum (0.001
    // for emissivity); that move is therefore not reported as an edit.
    connect(box, &QDoubleSpinBox::valueChanged, this,
            [this, parameter](double value) { emit parameter_changed(parameter, value); });
    caption->setBuddy(box);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    _spin_boxes[index_of(parameter)] = box;
    ++row;
  }
  layout->addLayout(grid);

  auto* button_row = new QHBoxLayout();
  button_row->addStretch(1);
  _reset = new QPushButton(ui_text("inspect.reset_params"), this);
  _reset->setEnabled(false);
  connect(_reset, &QPushButton::clicked, this, [this] { emit reset_requested(); });
  button_row->addWidget(_reset);
  layout->addLayout(button_row);
}

// The box stays owned by this widget.
QDoubleSpinBox* ParameterEditor::spin_box(ThermalParameter parameter) const {
  return _spin_boxes[index_of(parameter)];
}

void ParameterEditor::show_values(const flir_sdk::ThermalParameters& params, flir_sdk::TemperatureUnit unit) {
  for (const ParameterSpec& spec : EDITABLE_PARAMETERS) {
    QDoubleSpinBox* box = spin_box(spec.parameter);
    // setRange and setValue can emit valueChanged, which would send the loaded value out again as
    // if the user had typed it. The blocker covers one box, until the end of this loop turn.
    const QSignalBlocker blocker(box);
    double minimum = spec.minimum;
    double maximum = spec.maximum;
    // The table's limits are in °C: -100 to 2000 becomes -148 to 3632 in Fahrenheit. The value
    // below is not converted, so the record must already be in `unit`.
    if (spec.is_temperature) {
      minimum = from_celsius(minimum, unit);
      maximum = from_celsius(maximum, unit);
    }
    const double value = shown_parameter_value(params, spec.parameter);
    // A stored value outside the limits is shown as it is, not clamped.
    box->setRange(std::min(minimum, value), std::max(maximum, value));
    box->setSuffix(suffix_for(spec, unit));
    // The tooltip names the regular limits, even when the range was widened for a stored value
    // outside them.
    box->setToolTip(QStringLiteral("%1 \u2026 %2%3")
                        .arg(format_fixed(minimum, spec.decimals), format_fixed(maximum, spec.decimals),
                             suffix_for(spec, unit)));
    // Must follow setRange, because setValue clamps to the range in force; the limits of the
    // previous unit could cut the value off.
    box->setValue(round_to_decimals(value, spec.decimals));
    box->setEnabled(true);
  }
  _reset->setEnabled(true);
}

// Numbers, ranges and suffixes stay as they were until the next show_values replaces them.
void ParameterEditor::clear() {
  for (QDoubleSpinBox* box : _spin_boxes) box->setEnabled(false);
  _reset->setEnabled(false);
}

}  // namespace quarn::viewer
