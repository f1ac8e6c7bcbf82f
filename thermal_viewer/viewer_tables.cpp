/*
 * Turns numbers, temperature units and file types into the text the viewer shows. A temperature
 * passes through round_to_decimals(), format_fixed() and unit_suffix() in turn, and its decimal
 * separator comes from the current language. UNIT_LABELS serves both directions, from unit to
 * suffix and back.
 */
#include "viewer_tables.h"

#include <QStringList>
#include <charconv>
#include <cmath>

#include "i18n/i18n.h"

namespace quarn::viewer {

namespace {

QString from_utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QLocale shown_number_locale() {
  // Built anew at each call, so a change of language shows in the next number formatted.
  QLocale locale(QString::fromStdString(i18n::get_language()));
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

QString format_fixed(double value, int decimals) {
  char text[400];  // enough for any double in fixed notation
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return QStringLiteral("--");
  QString shown = QString::fromLatin1(text, static_cast<qsizetype>(result.ptr - text));
  // to_chars ignores the locale and writes a point; in a language with a decimal comma 1234.5
  // becomes "1234,5".
  return shown.replace(QLatin1Char('.'), shown_number_locale().decimalPoint());
}

double round_to_decimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Adding zero turns the -0.0 of small negative values into 0.0.
  return std::round(value * scale) / scale + 0.0;
}

QString format_one_decimal(double value) {
  // Rounding comes first because format_fixed() alone would turn the exact half 21.25 into "21.2".
  return format_fixed(round_to_decimals(value, 1), 1);
}

QString unit_suffix(flir_sdk::TemperatureUnit unit) {
  for (const auto& row : UNIT_LABELS) {
    if (row.unit == unit) return from_utf8(row.suffix);
  }
  return QString();
}

std::optional<flir_sdk::TemperatureUnit> unit_for_suffix(const QString& suffix) {
  for (const auto& row : UNIT_LABELS) {
    // The match is exact: " K" with its leading space is found, "K" is not.
    if (suffix == from_utf8(row.suffix)) return row.unit;
  }
  return std::nullopt;
}

double absolute_zero(flir_sdk::TemperatureUnit unit) {
  switch (unit) {
    case flir_sdk::TemperatureUnit::FAHRENHEIT:
      return -459.67;
    case flir_sdk::TemperatureUnit::KELVIN:
      return 0.0;
    default:
      return -273.15;
  }
}

QString format_temperature(double value, flir_sdk::TemperatureUnit unit) {
  return format_one_decimal(value) + unit_suffix(unit);
}

QString open_dialog_filter() {
  QStringList entries;
  for (const auto& filter : FILETYPES_OPEN) {
    entries << from_utf8(filter.description) + " (" + from_utf8(filter.patterns) + ")";
  }
  // Qt's file dialogs split the list of filters at ";;".
  return entries.join(";;");
}

}  // namespace quarn::viewer
