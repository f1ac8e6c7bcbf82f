/*
 * Turns measured values and camera data into the texts of the side panel, without touching a
 * widget or keeping state. Values are expected in the unit that the suffix names, as nothing here
 * converts them. Temperatures all end in panel_temperature, which puts the missing-value mark in
 * place of numbers that are not finite. measurement_row combines these helpers into one table row,
 * choosing by kind which columns are filled.
 */
#include "side_panel_format.h"

#include <algorithm>
#include <cmath>

#include "viewer_tables.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

QString from_std(const std::string& text) {
  return QString::fromStdString(text);
}

QString pair_text(const flir_sdk::IntPair& pair) {
  return QStringLiteral("(%1, %2)").arg(pair.first).arg(pair.second);
}

// The test for two points has to come before the general polyline test, or drawn lines would be
// called polylines. A kind not listed here appears under its raw name.
QString measurement_type_text(const flir_sdk::MeasurementData& measurement) {
  const std::string& mtype = measurement.mtype;
  if (mtype == "spot") return ui_text("label.meas_spot");
  if (mtype == "rectangle") return ui_text("label.meas_rectangle");
  if (mtype == "ellipse") return ui_text("label.meas_ellipse");
  // A drawn line is a polyline of two points: to the user it is a line.
  if (mtype == "line" || (mtype == "polyline" && measurement.points && measurement.points->size() == 2))
    return ui_text("label.meas_line");
  if (mtype == "polyline") return ui_text("label.meas_polyline");
  if (mtype == "delta") return QStringLiteral("Delta");
  if (mtype == "reference") return ui_text("label.meas_reference");
  return from_std(mtype);
}

// Looks for the sign in the formatted text, so 2.5 becomes "+2.5" and a zero difference gets a
// plus as well.
QString signed_one_decimal(double value) {
  const QString text = format_one_decimal(value);
  return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char('+') + text;
}

}  // namespace

QString panel_temperature(double value, const QString& unit_suffix) {
  // Pixels outside the calibration have no temperature: never "nan°C".
  if (!std::isfinite(value)) return kMissingValue;
  return format_one_decimal(value) + unit_suffix;
}

QString panel_temperature(const std::optional<double>& value, const QString& unit_suffix) {
  return value ? panel_temperature(*value, unit_suffix) : kMissingValue;
}

// A range counts only when both limits are finite and the lower is truly below the upper. Limits
// of 0 and 0 are refused; otherwise a reading of 25 would be shown as above 0.
std::optional<CalibratedRange> calibrated_range(const std::optional<flir_sdk::CameraInfo>& camera) {
  if (!camera || !std::isfinite(camera->range_min) || !std::isfinite(camera->range_max) ||
      !(camera->range_min < camera->range_max))
    return std::nullopt;
  return CalibratedRange{camera->range_min, camera->range_max};
}

QString ranged_temperature(double value, const std::optional<CalibratedRange>& range,
                           const QString& unit_suffix) {
  // The negated comparison also catches NaN, which is neither above nor below anything. With a
  // range of -20 to 120, both NaN and -30 read as "< " and the lower limit, while exactly -20 is
  // shown as a normal value. Without a range, NaN falls through to the missing-value mark.
  if (range && !(value >= range->low))
    return QStringLiteral("< ") + panel_temperature(range->low, unit_suffix);
  if (range && value > range->high) return QStringLiteral("> ") + panel_temperature(range->high, unit_suffix);
  return panel_temperature(value, unit_suffix);
}

QString panel_spot(double value, const flir_sdk::IntPair& position, const QString& unit_suffix) {
  // Checked here as well, so that a missing value is not followed by a position.
  if (!std::isfinite(value)) return kMissingValue;
  return panel_temperature(value, unit_suffix) + QStringLiteral("  ") + pair_text(position);
}

QString text_or_missing(const std::string& text) {
  return text.empty() ? kMissingValue : from_std(text);
}

QString panel_image_size(int width, int height) {
  return QStringLiteral("%1 x %2").arg(width).arg(height);
}

QString panel_emissivity(double emissivity) {
  // Three decimals are always shown, so 0.95 reads 0.950.
  return format_fixed(round_to_decimals(emissivity, 3), 3);
}

QString panel_distance(double metres) {
  return format_fixed(round_to_decimals(metres, 2), 2) + QStringLiteral(" m");
}

// Takes a fraction, not a percentage: 0.5 becomes 50.0%.
QString panel_humidity(double fraction) {
  return format_one_decimal(fraction * 100.0) + QLatin1Char('%');
}

MeasurementRow measurement_row(const flir_sdk::MeasurementData& measurement, const QString& unit_suffix,
                               const std::optional<CalibratedRange>& range) {
  MeasurementRow row;
  // A measurement without a label is named by its id, such as "#3".
  row.label =
      measurement.label.empty() ? QStringLiteral("#%1").arg(measurement.mid) : from_std(measurement.label);
  row.type = measurement_type_text(measurement);
  // Spots, deltas and references have a single value, which goes into the avg column; their min
  // and max keep this mark.
  row.min = kMissingValue;
  row.max = kMissingValue;

  if (measurement.mtype == "spot") {
    // Only a spot is compared with the calibrated range; the other kinds show their values as they
    // are.
    row.avg = measurement.value ? ranged_temperature(*measurement.value, range, unit_suffix) : kMissingValue;
    if (measurement.position) {
      row.avg_tooltip =
          ui_text("label.meas_position") + QStringLiteral(": ") + pair_text(*measurement.position);
    }
  } else if (measurement.mtype == "delta") {
    row.avg =
        measurement.delta_value ? signed_one_decimal(*measurement.delta_value) + unit_suffix : kMissingValue;
  } else if (measurement.mtype == "reference") {
    // An unset reference is stored as absolute zero: leave it empty.
    const auto unit = unit_for_suffix(unit_suffix);
    // An empty optional compares as less than any number, so a reference without a value also
    // counts as unset. The small margin absorbs rounding from unit conversion. If the suffix
    // matches no unit, the test is skipped and the value is shown.
    const bool unset = unit && measurement.value <= absolute_zero(*unit) + 1e-9;
    row.avg = unset ? QString() : panel_temperature(measurement.value, unit_suffix);
  } else {
    row.min = panel_temperature(measurement.min_temp, unit_suffix);
    row.max = panel_temperature(measurement.max_temp, unit_suffix);
    row.avg = panel_temperature(measurement.avg_temp, unit_suffix);
    // The cell is marked only when the flag and the position are both there, since the tooltip is
    // built from the position.
    if (measurement.has_min_marker && measurement.min_marker_pos) {
      row.min_marked = true;
      row.min_tooltip = QStringLiteral("\u2744 ") + pair_text(*measurement.min_marker_pos);
    }
    if (measurement.has_max_marker && measurement.max_marker_pos) {
      row.max_marked = true;
      row.max_tooltip = QStringLiteral("\U0001F525 ") + pair_text(*measurement.max_marker_pos);
    }
  }
  return row;
}

QString meterlink_value_text(double value, const std::string& unit) {
  // The unit must match exactly. Degrees Celsius and percent get one decimal, so 21.46 reads 21.5;
  // any other unit gets two, so 1.234 reads 1.23.
  const bool one_decimal = unit == "\u00B0C" || unit == "%";
  const QString number =
      one_decimal ? format_one_decimal(value) : format_fixed(round_to_decimals(value, 2), 2);
  return number + QLatin1Char(' ') + from_std(unit);
}

// Lists each device once, in the order of its first reading, and skips readings without a device
// name: A, B, A and an empty name give A, B.
std::vector<std::string> meterlink_devices(const std::vector<fff_parser::MeterLinkReading>& readings) {
  std::vector<std::string> devices;
  for (const auto& reading : readings) {
    if (!reading.device.empty() &&
        std::find(devices.begin(), devices.end(), reading.device) == devices.end()) {
      devices.push_back(reading.device);
    }
  }
  return devices;
}

}  // namespace quarn::viewer
