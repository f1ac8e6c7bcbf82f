/*
 * Converts a picture to RGBA and writes it as PNG through a QSaveFile, turning each failed step
 * into an exception that carries the path and the reason.
 */
#include "saving_png.h"

#include <QImageWriter>
#include <QSaveFile>
#include <stdexcept>

namespace quarn::viewer {

void write_rgba_png(const QImage& picture, const QString& path) {
  if (picture.isNull()) throw std::runtime_error("There is no picture to export");
  // A format with an alpha channel is what makes Qt's writer choose colour type 6.
  const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    throw std::runtime_error(
        QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
  }
  QImageWriter writer(&file, "png");
  if (!writer.write(rgba)) {
    // Marks the temporary file to be discarded, so the half-written PNG cannot replace the target.
    file.cancelWriting();
    throw std::runtime_error(
        QStringLiteral("Cannot write %1: %2").arg(path, writer.errorString()).toStdString());
  }
  // Write errors can surface as late as here, so this result counts too.
  if (!file.commit()) {
    throw std::runtime_error(
        QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
  }
}

}  // namespace quarn::viewer
