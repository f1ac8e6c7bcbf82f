// The viewer's vocabulary tables for the image workflow, and the one way the
// viewer formats a temperature.
#pragma once

#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

#include "flir_sdk/enums.h"

namespace quarn::viewer {

struct UnitLabel {
  flir_sdk::TemperatureUnit unit;
  std::string_view text_key;  // catalogue key of the Temperature menu item
  std::string_view suffix;    // appended to every temperature shown, UTF-8
};

// In menu order.
inline constexpr std::array<UnitLabel, 3> UNIT_LABELS = {{
    {flir_sdk::TemperatureUnit::CELSIUS, "label.unit_celsius", "°C"},
    {flir_sdk::TemperatureUnit::FAHRENHEIT, "label.unit_fahrenheit", "°F"},
    {flir_sdk::TemperatureUnit::KELVIN, "label.unit_kelvin", " K"},
}};

QString unit_suffix(flir_sdk::TemperatureUnit unit);
std::optional<flir_sdk::TemperatureUnit> unit_for_suffix(const QString& suffix);
// -273.15 °C, -459.67 °F, 0 K.
double absolute_zero(flir_sdk::TemperatureUnit unit);

// The one locale of every number on screen, labels and spin boxes alike:
// the chosen language's (its decimal separator), without group separators.
QLocale shown_number_locale();

// A number with exactly `decimals` decimals, rounded as printf's %.Nf rounds
// (exact halves to even), with the decimal separator of shown_number_locale()
// whatever the C locale says.
QString format_fixed(double value, int decimals);

// One decimal, halves rounded away from zero as the camera maker's software
// rounds its temperatures (21.25 -> "21.3"); never "-0.0".
QString format_one_decimal(double value);
// The one rounding of every number on screen: half away from zero on the
// value times 10^decimals, so 323.15 K is 323.2 K in a label and in a spin
// box alike (a spin box alone would round the binary value, 323.1499..., down).
double round_to_decimals(double value, int decimals);

// One decimal and the unit's suffix: "23.4°C", "296.6 K".
QString format_temperature(double value, flir_sdk::TemperatureUnit unit);

struct FileTypeFilter {
  std::string_view description;
  std::string_view patterns;
};

inline constexpr std::array<FileTypeFilter, 4> FILETYPES_OPEN = {{
    {"Thermal Images", "*.jpg *.jpeg *.fff *.seq *.csq"},
    {"JPEG Files", "*.jpg *.jpeg"},
    {"FFF Files", "*.fff"},
    {"All Files", "*.*"},
}};

// "Thermal Images (*.jpg *.jpeg *.fff *.seq *.csq);;JPEG Files (*.jpg *.jpeg);;..."
QString open_dialog_filter();

// The fixed window title, the same in every language.
inline constexpr std::string_view APP_TITLE = "Quarn Thermal Viewer";

}  // namespace quarn::viewer
