/*
 * Adds two export items to a menu and carries them out on the window's current image. Both
 * handlers ask for a path, show the saving status, do the work inside a try block and report a
 * failure in a message box. The work itself sits in report_picture_of and write_temperatures_csv,
 * which check for an open image themselves and so do not depend on the handlers' checks.
 */
#include "report_exports.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <exception>
#include <stdexcept>

#include "flir_sdk/errors.h"
#include "flir_sdk/temperature_csv.h"
#include "image_canvas.h"
#include "menus_builder.h"
#include "report_picture.h"
#include "saving_png.h"
#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

void export_report_picture(ThermalViewerApp& app) {
  if (!app._thermal_image || !app._rendered_image) return;
  const QString path = QFileDialog::getSaveFileName(
      &app, ui_text("inspect.export_report"),
      export_proposal(app._file_path.value_or(QString()), QStringLiteral("_report.png")),
      QStringLiteral("PNG Image (*.png)"));
  if (path.isEmpty()) return;
  app._set_status(ui_text("status.saving"));
  // Lets the status text appear before the work blocks the event loop. Other handlers may run here
  // too, so the image checked above may be gone afterwards.
  QApplication::processEvents();
  try {
    const QImage report = report_picture_of(app);
    // A null report also covers an image closed during the event pass; the throw leads to the
    // message box below.
    if (report.isNull()) throw std::runtime_error("There is no picture to export");
    write_rgba_png(report, path);
  } catch (const std::exception& error) {
    QMessageBox::critical(&app, ui_text("error.save_failed"), QString::fromStdString(error.what()));
  }
  app._set_status(ui_text("status.ready"));
}

void export_temperatures_csv(ThermalViewerApp& app) {
  if (!app._thermal_image) return;
  const QString path = QFileDialog::getSaveFileName(
      &app, ui_text("inspect.export_csv"),
      export_proposal(app._file_path.value_or(QString()), QStringLiteral(".csv")),
      QStringLiteral("CSV (*.csv)"));
  if (path.isEmpty()) return;
  app._set_status(ui_text("status.saving"));
  QApplication::processEvents();
  try {
    write_temperatures_csv(app, path);
  } catch (const std::exception& error) {
    QMessageBox::critical(&app, ui_text("error.save_failed"), QString::fromStdString(error.what()));
  }
  // Reached after success and after a reported failure, so the saving status does not linger.
  app._set_status(ui_text("status.ready"));
}

}  // namespace

void add_report_exports(ThermalViewerApp& app, QMenu* file_menu) {
  // The handlers hold app by reference, so the window must outlive these menu items.
  add_menu_item(file_menu, ui_text("inspect.export_report"), QString(),
                [&app] { export_report_picture(app); });
  add_menu_item(file_menu, ui_text("inspect.export_csv"), QString(),
                [&app] { export_temperatures_csv(app); });
}

QString export_proposal(const QString& file_path, const QString& suffix) {
  if (file_path.isEmpty()) return {};
  const QFileInfo file(file_path);
  // Only the last extension is replaced: "/d/run.v2.jpg" with ".csv" gives "/d/run.v2.csv".
  return file.dir().filePath(file.completeBaseName() + suffix);
}

QImage report_picture_of(ThermalViewerApp& app) {
  if (!app._thermal_image || !app._rendered_image) return {};
  // The shared pointer keeps this state alive while its fields are read below.
  const std::shared_ptr<const flir_sdk::ImageState> state = app._thermal_image.state();
  ReportPictureInput input;
  input.picture = *app._rendered_image;
  input.ir_size = app._canvas->ir_size();
  input.ir_area = app._canvas->ir_area();
  input.measurements = app._canvas->measurements();
  if (app._colour_scale) input.scale = app._colour_scale->state();

  std::optional<double> emissivity;
  if (state->parameters) emissivity = state->parameters->emissivity;
  QString name = app._file_path ? QFileInfo(*app._file_path).fileName() : QString();
  // For a sequence the caption also tells the frame, counted from one: index 11 reads "#12".
  if (app._thermal_image.is_sequence())
    name += QStringLiteral(" #%1").arg(app._thermal_image.frame_index() + 1);
  input.caption = report_caption(name, state->date_taken, emissivity);
  return compose_report_picture(input);
}

void write_temperatures_csv(ThermalViewerApp& app, const QString& path) {
  if (!app._thermal_image) throw std::runtime_error("No image is open");
  // The text is complete before the file is opened, so a failure to get the temperatures does not
  // touch the target.
  const std::string text = flir_sdk::temperature_csv_text(*app._thermal_image.temperatures());
  QSaveFile file(path);
  // The order matters: commit runs only once the full length has been written. If a step fails,
  // QSaveFile discards its temporary file when destroyed and an existing target stays as it was.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.commit()) {
    throw std::runtime_error(
        QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
  }
}

}  // namespace quarn::viewer
