#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

#include "thermal_viewer_app.h"
#include "window_settings.h"

namespace quarn::viewer {

namespace {

constexpr quint32 kGeometryMagic = 0x1D9D0CB;

}  // namespace

QString _settings_application_name(const QWidget* window) {
  return QString::fromLatin1(window->metaObject()->className()).section(QStringLiteral("::"), -1);
}

std::optional<QRect> _stored_frame_geometry(const QByteArray& geometry) {
  QDataStream stream(geometry);
  stream.setVersion(QDataStream::Qt_4_0);
  quint32 magic = 0;
  quint16 major_version = 0;
  quint16 minor_version = 0;
  QRect frame;
  stream >> magic >> major_version >> minor_version >> frame;
  if (stream.status() != QDataStream::Ok || magic != kGeometryMagic) return std::nullopt;
  return frame;
}

void _fit_to_screen(QMainWindow* window, const QString& settings_key) {
  const QSettings settings(QStringLiteral("Quarn"), _settings_application_name(window));
  const QByteArray stored = settings.value(settings_key).toByteArray();

  bool usable = false;
  if (!stored.isEmpty()) {
    // A value restoreGeometry refuses leaves the default geometry, not maximised.
    if (!window->restoreGeometry(stored)) return;
    usable = true;
    if (const QScreen* screen = window->screen()) {
      // Qt pulls a lost window back onto the screen while restoring, so the
      // stored rectangle is checked as well as the restored one.
      const QRect available = screen->availableGeometry();
      const std::optional<QRect> stored_frame = _stored_frame_geometry(stored);
      const bool stored_off = stored_frame && !available.intersects(*stored_frame);
      usable = !stored_off && available.intersects(window->frameGeometry());
    }
  }
  if (!usable) window->showMaximized();
}

QString _resource_dir() {
  // An installed copy keeps its data in <prefix>/share/quarn-thermal beside bin/;
  // a build runs from the tree, whose data lives in the source folder.
  const QString beside_program =
      QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/quarn-thermal"));
  const QStringList candidates = {beside_program, QStringLiteral(QUARN_SOURCE_DIR),
                                  QStringLiteral(QUARN_INSTALL_DATA_DIR)};
  for (const QString& candidate : candidates) {
    const QDir dir(candidate);
    if (dir.exists(QStringLiteral("icons")) || dir.exists(QStringLiteral("docs"))) return dir.absolutePath();
  }
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(".."));
}

QString _window_icon_path() {
  const QString path = QDir(_resource_dir()).absoluteFilePath(QStringLiteral("icons/thermal_viewer.png"));
  return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace quarn::viewer
