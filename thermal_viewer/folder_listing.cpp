#include "folder_listing.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "rules/thermal_file.h"

namespace quarn::viewer {

namespace {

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
    if (name.startsWith('.')) continue;
    // The content decides, whatever the name: a PNG renamed .jpg is no image here.
    const QString path = dir.filePath(name);
    if (rules::test_thermal_file(QFile::encodeName(path).toStdString()) != rules::ThermalFileTest::thermal)
      continue;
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
