/*
 * Builds the main window in a fixed order and winds it down when it closes or is deleted. The
 * constructor sets up the frame, menu, central area, status bar and keys before the measurement
 * tools, which are handed the window itself. Closing and deletion both end in destroy(), which may
 * therefore run twice: it tests each member before using it, and the second run finds the image
 * already reset.
 */
#include "thermal_viewer_app.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>

#include "frame_bar.h"
#include "measure_tools.h"
#include "theme.h"
#include "viewer_tables.h"
#include "viewer_text.h"
#include "window_settings.h"

namespace quarn::viewer {

ThermalViewerApp::ThermalViewerApp() {
  _configure_window();
  _build_menu();
  _build_ui();
  _build_status_bar();
  _bind_shortcuts();
  _measure_tools = new MeasureTools(*this);
  _set_status(ui_text("status.ready"));
}

ThermalViewerApp::~ThermalViewerApp() {
  // The tools react to the plot dock and the canvas, which QWidget's own
  // destructor still hides and resizes after this window's members are gone.
  delete _measure_tools;
  // destroy() tests this pointer, so clearing it keeps image_closed() from being called on the
  // deleted tools.
  _measure_tools = nullptr;
  destroy();
}

void ThermalViewerApp::_configure_window() {
  setWindowTitle(QString::fromUtf8(APP_TITLE.data(), static_cast<qsizetype>(APP_TITLE.size())));
  setMinimumSize(960, 640);
  const QString icon_path = _window_icon_path();
  if (!icon_path.isEmpty()) setWindowIcon(QIcon(icon_path));
  // This may already show the window, maximised, before the menu and central area exist.
  _fit_to_screen(this, QStringLiteral("windowGeometry"));
}

void ThermalViewerApp::_build_status_bar() {
  statusBar()->setStyleSheet(QStringLiteral("QStatusBar { background-color: %1; color: %2; font-size: 11px; }"
                                            "QStatusBar::item { border: none; }")
                                 .arg(color("status_bg"), color("fg_secondary")));
  const QString label_style =
      QStringLiteral("color: %1; background-color: %2; font-size: 11px; padding: 2px 10px;")
          .arg(color("fg_secondary"), color("status_bg"));
  _status_label = new QLabel(QString(), this);
  _status_label->setStyleSheet(label_style);
  _zoom_label = new QLabel(QStringLiteral("100%"), this);
  _zoom_label->setStyleSheet(label_style);
  _warning_label = new QLabel(QString(), this);
  _warning_label->setStyleSheet(
      QStringLiteral("color: %1; background-color: %2; font-size: 11px; padding: 2px 10px;")
          .arg(color("fg_hot"), color("status_bg")));
  _warning_label->setMaximumWidth(640);
  _warning_label->setVisible(false);
  statusBar()->addWidget(_status_label);
  statusBar()->addWidget(_warning_label, 1);
  statusBar()->addPermanentWidget(_zoom_label);
}

void ThermalViewerApp::_set_status(const QString& text) {
  // Until _build_status_bar() has run there is no label, and the text is dropped.
  if (_status_label) _status_label->setText(text);
}

void ThermalViewerApp::destroy() {
  if (_index_timer) _index_timer->stop();
  if (_frame_bar) _frame_bar->set_frames(0, 0.0);
  if (_measure_tools) _measure_tools->image_closed();
  if (!_thermal_image) return;
  try {
    _thermal_image->close();
  } catch (...) {
    // Closing must not stop a shut-down or the next open.
  }
  // Outside the try block, so the session is dropped even when close() threw.
  _thermal_image.reset();
}

void ThermalViewerApp::closeEvent(QCloseEvent* event) {
  if (!_changes_may_go()) {
    event->ignore();
    return;
  }
  // The names and the key must match what _fit_to_screen() reads for _configure_window(), or the
  // geometry is not found at the next start.
  QSettings settings(QStringLiteral("Quarn"), _settings_application_name(this));
  settings.setValue(QStringLiteral("windowGeometry"), saveGeometry());
  destroy();
  QMainWindow::closeEvent(event);
  event->accept();
}

}  // namespace quarn::viewer
