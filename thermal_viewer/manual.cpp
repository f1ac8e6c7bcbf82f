/*
 * Builds the manual's file name for a language code, lists the folders that may hold it, and
 * returns the first match; the functions share no state, so the results of the first two are
 * simply passed to the third.
 */
#include "manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "thermal_viewer_app.h"

namespace quarn::viewer {

QString _manual_file_name(std::string_view language) {
  QString name = QStringLiteral("thermal_viewer_manual");
  if (language != "en") {
    // The length goes along because a string view need not end in a null character.
    name += QLatin1Char('_') + QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size()));
  }
  return name + QStringLiteral(".html");
}

QStringList _manual_folders() {
  const QString under_resources = QDir(_resource_dir()).absoluteFilePath(QStringLiteral("docs"));
  const QString above_program =
      QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../docs"));
  QStringList folders{QDir::cleanPath(under_resources)};
  // Compared after cleaning, so a folder reached by both routes is listed once.
  if (QDir::cleanPath(above_program) != folders.front()) folders << QDir::cleanPath(above_program);
  return folders;
}

std::optional<QString> _find_manual(const QString& file_name, const QStringList& folders) {
  for (const QString& folder : folders) {
    const QFileInfo candidate(QDir(folder).absoluteFilePath(file_name));
    if (candidate.isFile()) return candidate.absoluteFilePath();
  }
  return std::nullopt;
}

}  // namespace quarn::viewer
