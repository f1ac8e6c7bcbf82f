// How the side panel writes the values it shows. The panel converts nothing:
// each value is formatted as the record delivers it, temperatures with the
// current unit's suffix.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "fff_parser/fff_parser.h"
#include "flir_sdk/records.h"

namespace quarn::viewer {

// What a row shows for a value that is missing.
inline const QString kMissingValue = QStringLiteral("--");

// One decimal and the suffix: "21.4°C", "296.6 K".
QString panel_temperature(double value, const QString& unit_suffix);
// The same, or "--" when absent.
QString panel_temperature(const std::optional<double>& value, const QString& unit_suffix);
// The camera's calibrated (measuring) range, in the shown unit.
struct CalibratedRange {
  double low = 0.0;
  double high = 0.0;
};
// Nothing when the camera states no range.
std::optional<CalibratedRange> calibrated_range(const std::optional<flir_sdk::CameraInfo>& camera);
// A pixel's temperature with the camera's range in view: outside it (and
// without a temperature, which lies below it) "< low" or "> high", since
// the camera does not measure there; "--" without a temperature or range.
QString ranged_temperature(double value, const std::optional<CalibratedRange>& range,
                           const QString& unit_suffix);
// A hot or cold spot: "35.8°C  (120, 45)".
QString panel_spot(double value, const flir_sdk::IntPair& position, const QString& unit_suffix);
// A text from a record, or "--" when it is empty.
QString text_or_missing(const std::string& text);

QString panel_image_size(int width, int height);  // "640 x 480"
QString panel_emissivity(double emissivity);      // "0.950"
QString panel_distance(double metres);            // "1.00 m"
// The engine reports relative humidity as a fraction; the panel shows percent.
QString panel_humidity(double fraction);  // 0.5 -> "50.0%"

// The cells of one measurement table row and what decorates them.
struct MeasurementRow {
  QString label;
  QString type;
  QString min;
  QString max;
  QString avg;
  QString min_tooltip;  // empty: none
  QString max_tooltip;
  QString avg_tooltip;
  bool min_marked = false;  // drawn in the cold colour
  bool max_marked = false;  // drawn in the hot colour
};

// A spot's value is shown against `range` (ranged_temperature).
MeasurementRow measurement_row(const flir_sdk::MeasurementData& measurement, const QString& unit_suffix,
                               const std::optional<CalibratedRange>& range = std::nullopt);

// One decimal for "°C" and "%", two for any other unit, then a space and the
// unit: "20.0 °C", "8.50 g/kg", "3.00 " without a unit.
QString meterlink_value_text(double value, const std::string& unit);

// The distinct non-empty device names, in order of first appearance.
std::vector<std::string> meterlink_devices(const std::vector<fff_parser::MeterLinkReading>& readings);

}  // namespace quarn::viewer
