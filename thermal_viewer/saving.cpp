// Save, Save As and Export PNG. Saving goes through the open ThermalImage, so
// the file keeps its radiometric data and the settings made in the viewer;
// export writes the picture on show, as rendered.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "flir_sdk/errors.h"
#include "saving_format.h"
#include "saving_png.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"
#include "viewer_text.h"

namespace quarn::viewer {

flir_sdk::FileFormat save_format_for_path(const QString& path) {
  return path.endsWith(QStringLiteral(".fff"), Qt::CaseInsensitive) ? flir_sdk::FileFormat::FFF
                                                                    : flir_sdk::FileFormat::JPEG;
}

QString save_as_proposal(const QString& file_path, bool is_recording, size_t frame_index) {
  if (file_path.isEmpty()) return {};
  if (!is_recording) return file_path;
  const QFileInfo file(file_path);
  // The number is padded to at least six digits, so frame 7 of "/d/run.seq" gives
  // "/d/run_000007.jpg" and the names sort in frame order.
  return file.dir().filePath(
      QStringLiteral("%1_%2.jpg").arg(file.completeBaseName()).arg(frame_index, 6, 10, QLatin1Char('0')));
}

void ThermalViewerApp::_on_save() {
  // Without a known path there is nothing to write back to, and the call does nothing.
  if (!_thermal_image || !_file_path) return;
  // A frame written back would replace the whole recording with one still.
  if (_thermal_image.is_sequence()) {
    _on_save_as();
    return;
  }
  _save_thermal(*_file_path);
}

void ThermalViewerApp::_on_save_as() {
  if (!_thermal_image) return;
  const QString proposal = save_as_proposal(_file_path.value_or(QString()), _thermal_image.is_sequence(),
                                            _thermal_image.frame_index());
  const QString path = QFileDialog::getSaveFileName(
      this, ui_text("menu.save_as"), proposal, QStringLiteral("Radiometric JPEG (*.jpg);;FLIR FFF (*.fff)"));
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  // The ending of the chosen path decides the format, through save_format_for_path.
  _save_thermal(path);
}

void ThermalViewerApp::_save_thermal(const QString& path) {
  _set_status(ui_text("status.saving"));
  // Shows the saving status before the save blocks the event loop.
  QApplication::processEvents();
  // The pass over pending events may have run a handler that closed the image.
  if (!_thermal_image) {
    _set_status(ui_text("status.ready"));
    return;
  }
  try {
    _thermal_image->save(path.toStdString(), save_format_for_path(path));
    // These steps come after save, which leaves by exception on failure: the image is then not
    // marked as saved, and the path and title still name the earlier file. After a successful Save
    // As, a later Save of a still image goes to the new path.
    _thermal_image.mark_saved();
    _file_path = path;
    setWindowTitle(QString::fromUtf8(APP_TITLE.data(), static_cast<qsizetype>(APP_TITLE.size())) +
                   QStringLiteral(" - ") + QFileInfo(path).fileName());
  } catch (const flir_sdk::FLIRSDKError& error) {
    QMessageBox::critical(this, ui_text("error.save_failed"), QString::fromStdString(error.what()));
  } catch (const std::exception& error) {
    // Errors caught here go to the error stream instead of a message box, and the status still
    // returns to ready below.
    std::cerr << "thermal_viewer: saving " << path.toStdString() << " failed: " << error.what() << '\n';
  }
  _set_status(ui_text("status.ready"));
}

void ThermalViewerApp::_on_export_png() {
  // Needs just the rendered picture; neither the thermal image nor the file path is consulted.
  if (!_rendered_image || _rendered_image->isNull()) return;
  const QString path = QFileDialog::getSaveFileName(this, ui_text("menu.export") + QStringLiteral(" PNG"),
                                                    QString(), QStringLiteral("PNG Image (*.png)"));
  if (path.isEmpty()) return;
  _set_status(ui_text("status.saving"));
  QApplication::processEvents();
  try {
    // Checked again because the event pass may have run a handler that dropped the picture;
    // dereferencing an empty one would be undefined. The throw ends in the same message box as a
    // failed write.
    if (!_rendered_image) throw std::runtime_error("There is no picture to export");
    write_rgba_png(*_rendered_image, path);
  } catch (const std::exception& error) {
    QMessageBox::critical(this, ui_text("error.save_failed"), QString::fromStdString(error.what()));
  }
  _set_status(ui_text("status.ready"));
}

}  // namespace quarn::viewer
