// The temperature under the pointer, asked for by the canvas in sensor pixels.
#include "flir_sdk/errors.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"

namespace quarn::viewer {

std::pair<QString, QString> ThermalViewerApp::_get_temperature_at_pixel(int x, int y) {
  const QString coordinates = QStringLiteral("[%1, %2]").arg(x).arg(y);
  QString temperature = QStringLiteral("--");
  if (_thermal_image) {
    try {
      temperature = format_temperature(_thermal_image->get_temperature_at(x, y), _current_unit);
    } catch (const flir_sdk::FLIRSDKError&) {
      // A pixel the engine cannot read shows as missing.
    }
  }
  return {temperature, coordinates};
}

}  // namespace quarn::viewer
