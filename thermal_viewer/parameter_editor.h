// The side panel's editors of the seven thermal parameters the engine lets
// the user change, with their allowed ranges and units, and the button that
// puts back the values the file was opened with. The widget only shows and
// reports; the window applies the values to the image.
#pragma once

#include <QWidget>
#include <array>
#include <string_view>

#include "flir_sdk/enums.h"
#include "flir_sdk/records.h"

class QDoubleSpinBox;
class QPushButton;

namespace quarn::viewer {

enum class ThermalParameter {
  EMISSIVITY,
  REFLECTED_TEMP,
  DISTANCE,
  ATMOSPHERIC_TEMP,
  HUMIDITY,
  EXT_OPTICS_TEMP,
  EXT_OPTICS_TRANSMISSION,
};

struct ParameterSpec {
  ThermalParameter parameter;
  std::string_view caption_key;
  bool is_temperature;  // limits in °C, shown and edited in the current unit
  double minimum;       // as shown: emissivity 0..1, distance in m, humidity in %
  double maximum;
  int decimals;
  double step;
};

// In panel order.
inline constexpr std::array<ParameterSpec, 7> EDITABLE_PARAMETERS = {{
    {ThermalParameter::EMISSIVITY, "label.emissivity", false, 0.001, 1.0, 3, 0.01},
    {ThermalParameter::REFLECTED_TEMP, "label.reflected_temp", true, -100.0, 2000.0, 1, 1.0},
    {ThermalParameter::DISTANCE, "label.distance", false, 0.0, 10000.0, 2, 0.1},
    {ThermalParameter::ATMOSPHERIC_TEMP, "label.atm_temp", true, -100.0, 200.0, 1, 1.0},
    {ThermalParameter::HUMIDITY, "label.humidity", false, 0.0, 100.0, 1, 1.0},
    {ThermalParameter::EXT_OPTICS_TEMP, "inspect.ext_optics_temp", true, -100.0, 2000.0, 1, 1.0},
    {ThermalParameter::EXT_OPTICS_TRANSMISSION, "inspect.ext_optics_transmission", false, 0.01, 1.0, 2, 0.01},
}};

const ParameterSpec& parameter_spec(ThermalParameter parameter);

// The value an editor shows for a parameter record: temperatures as given
// (already in the current unit), humidity as a percentage.
double shown_parameter_value(const flir_sdk::ThermalParameters& params, ThermalParameter parameter);

class ParameterEditor : public QWidget {
  Q_OBJECT

 public:
  explicit ParameterEditor(QWidget* parent = nullptr);

  // Shows the image's values (temperatures in `unit`); reports nothing.
  void show_values(const flir_sdk::ThermalParameters& params, flir_sdk::TemperatureUnit unit);
  // No image: editors disabled.
  void clear();

  QDoubleSpinBox* spin_box(ThermalParameter parameter) const;
  QPushButton* reset_button() const { return _reset; }

 signals:
  // A value the user set, as shown (humidity in percent, temperatures in the
  // unit of the last show_values).
  void parameter_changed(quarn::viewer::ThermalParameter parameter, double value);
  void reset_requested();

 private:
  std::array<QDoubleSpinBox*, EDITABLE_PARAMETERS.size()> _spin_boxes{};
  QPushButton* _reset = nullptr;
};

}  // namespace quarn::viewer
