// The status-bar note for damage found in the open file (records failing
// their checksum) and settings that leave no pixel with a temperature.
#include <QLabel>
#include <QStringList>

#include "flir_sdk/errors.h"
#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

void ThermalViewerApp::_show_file_warnings() {
  QStringList warnings;
  if (_thermal_image) {
    try {
      for (const std::string& warning : _thermal_image->warnings())
        warnings << QString::fromStdString(warning);
      for (const std::string& warning : _thermal_image.index_warnings())
        warnings << QString::fromStdString(warning);
    } catch (const flir_sdk::FLIRSDKError&) {
      // An engine without warnings has none to show.
    }
  }
  if (!_warning_label) return;
  _warning_label->setVisible(!warnings.isEmpty());
  if (warnings.isEmpty()) {
    _warning_label->clear();
    _warning_label->setToolTip(QString());
    return;
  }
  QString text =
      QStringLiteral("\u26A0 ") + ui_text("status.warning") + QStringLiteral(": ") + warnings.first();
  if (warnings.size() > 1) text += QStringLiteral(" (+%1)").arg(warnings.size() - 1);
  // Long engine messages end in an ellipsis; the tooltip has them whole.
  _warning_label->setText(
      _warning_label->fontMetrics().elidedText(text, Qt::ElideRight, _warning_label->maximumWidth() - 20));
  _warning_label->setToolTip(warnings.join(QLatin1Char('\n')));
}

}  // namespace quarn::viewer
