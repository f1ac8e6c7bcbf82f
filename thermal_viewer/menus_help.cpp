// The Help menu's two commands: the About box and the user manual.
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <iostream>

#include "manual.h"
#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

void ThermalViewerApp::_on_about() {
  QMessageBox::about(
      this, ui_text("menu.about"),
      QStringLiteral("<h3>%1</h3><p>Version 1.0</p>").arg(ui_text("app.viewer.title").toHtmlEscaped()));
}

void ThermalViewerApp::_on_open_manual() {
  _open_manual_from(_manual_folders());
}

void ThermalViewerApp::_open_manual_from(const QStringList& folders) {
  const QString file_name = _manual_file_name(i18n::get_language());
  const std::optional<QString> path = _find_manual(file_name, folders);
  if (!path) {
    // No fall-back to English: the user asked for this language's manual.
    QMessageBox::warning(this, ui_text("menu.user_manual"), QStringLiteral("Manual not found: ") + file_name);
    return;
  }
  // The desktop's default application for HTML, without waiting for it.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(*path))) {
    std::cerr << "thermal_viewer: could not open the manual " << path->toStdString() << '\n';
  }
}

}  // namespace quarn::viewer
