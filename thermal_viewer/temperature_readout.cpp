// The temperature under the pointer, asked for by the canvas in sensor pixels.
#include <cmath>

#include "flir_sdk/errors.h"
#include "side_panel_format.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"

namespace quarn::viewer {

std::pair<QString, QString> ThermalViewerApp::_get_temperature_at_pixel(int x, int y) {
  const QString coordinates = QStringLiteral("[%1, %2]").arg(x).arg(y);
  QString temperature = QStringLiteral("--");
  if (_thermal_image) {
    try {
      // Outside the camera's range (and without a temperature, below it) the
      // value is not a measurement: the read-out names the range's end.
      temperature =
          ranged_temperature(_thermal_image->get_temperature_at(x, y),
                             calibrated_range(_thermal_image.state()->camera), unit_suffix(_current_unit));
    } catch (const flir_sdk::FLIRSDKError&) {
      // A pixel the engine cannot read shows as missing.
    }
  }
  return {temperature, coordinates};
}

}  // namespace quarn::viewer
