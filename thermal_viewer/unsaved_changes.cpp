// Asking before an edited image is closed: by Previous / Next, Open, a drop
// or closing the window.
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

bool ThermalViewerApp::_changes_may_go() {
  if (!_thermal_image || !_thermal_image.modified()) return true;
  const QString name = _file_path ? QFileInfo(*_file_path).fileName() : QString();
  QMessageBox box(QMessageBox::Warning, ui_text("unsaved.title"),
                  ui_text("unsaved.text", {{"file", name.toStdString()}}), QMessageBox::NoButton, this);
  QPushButton* save = box.addButton(ui_text("menu.save"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(ui_text("unsaved.discard"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(ui_text("unsaved.cancel"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == discard) return true;
  if (box.clickedButton() != save) return false;
  _on_save();
  // A save that failed or was cancelled keeps the image open.
  return !_thermal_image || !_thermal_image.modified();
}

}  // namespace quarn::viewer
