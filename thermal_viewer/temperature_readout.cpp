// The temperature under the pointer, asked for by the canvas in sensor pixels.
#include <cmath>

#include "flir_sdk/errors.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"

namespace quarn::viewer {

std::pair<QString, QString> ThermalViewerApp::_get_temperature_at_pixel(int x, int y) {
  const QString coordinates = QStringLiteral("[%1, %2]").arg(x).arg(y);
  QString temperature = QStringLiteral("--");
  if (_thermal_image) {
    try {
      const double value = _thermal_image->get_temperature_at(x, y);
      temperature = std::isfinite(value) ? format_temperature(value, _current_unit) : _below_range_text();
    } catch (const flir_sdk::FLIRSDKError&) {
      // A pixel the engine cannot read shows as missing.
    }
  }
  return {temperature, coordinates};
}

// A pixel without a temperature lies below the calibration (its signal is
// under the detector's curve): say so with the camera's lower limit.
QString ThermalViewerApp::_below_range_text() {
  const auto info = _thermal_image->get_camera_info();
  if (!info || !std::isfinite(info->range_min) || !(info->range_min < info->range_max)) {
    return QStringLiteral("--");
  }
  return QStringLiteral("< ") + format_temperature(info->range_min, _current_unit);
}

}  // namespace quarn::viewer
