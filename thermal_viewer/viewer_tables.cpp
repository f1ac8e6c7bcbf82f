#include "viewer_tables.h"

#include <QStringList>

namespace quarn::viewer {

namespace {

QString from_utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString unit_suffix(flir_sdk::TemperatureUnit unit) {
  for (const auto& row : UNIT_LABELS) {
    if (row.unit == unit) return from_utf8(row.suffix);
  }
  return QString();
}

QString format_temperature(double value, flir_sdk::TemperatureUnit unit) {
  // printf's %.1f: the locale-independent decimal point the viewer shows everywhere.
  return QString::asprintf("%.1f", value) + unit_suffix(unit);
}

std::optional<flir_sdk::PalettePreset> preset_for_stored_palette(const QString& stored_name) {
  const QString key = stored_name.trimmed().toLower();
  for (const auto& row : _SDK_PALETTE_MAP) {
    if (key == from_utf8(row.name)) return row.preset;
  }
  return std::nullopt;
}

QString open_dialog_filter() {
  QStringList entries;
  for (const auto& filter : FILETYPES_OPEN) {
    entries << from_utf8(filter.description) + " (" + from_utf8(filter.patterns) + ")";
  }
  return entries.join(";;");
}

}  // namespace quarn::viewer
