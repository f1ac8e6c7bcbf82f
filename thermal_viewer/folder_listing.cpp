#include "folder_listing.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace quarn::viewer {

namespace {

bool has_thermal_extension(const QString& name) {
  const qsizetype dot = name.lastIndexOf('.');
  if (dot < 0) return false;
  const QString extension = name.mid(dot).toLower();
  return extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg") ||
         extension == QLatin1String(".fff") || extension == QLatin1String(".seq") ||
         extension == QLatin1String(".csq");
}

QString join(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

}  // namespace

QString folder_of(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QString();
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

QStringList list_folder_images(const QString& folder) {
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  QStringList names;
  for (const QString& name :
       dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (name.startsWith('.') || !has_thermal_extension(name)) continue;
    if (!QFileInfo(dir.filePath(name)).isFile()) continue;
    names << name;
  }
  // Code point order (QString's own order compares UTF-16 units).
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.toStdU32String() < b.toStdU32String(); });
  QStringList paths;
  for (const QString& name : names) paths << join(folder, name);
  return paths;
}

}  // namespace quarn::viewer
