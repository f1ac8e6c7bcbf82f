// Switching the interface language at run time: every text the window looks up
// is looked up again, and nothing of the image, view or span changes.
#include <QFileInfo>
#include <QLayout>
#include <QLayoutItem>
#include <QVBoxLayout>
#include <QWidget>

#include "frame_bar.h"
#include "measure_tools.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// Takes every item out of the layout; widgets are deleted once control returns
// to the event loop, since one of them may be running the current handler.
void empty_layout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    if (QLayout* inner = item->layout()) empty_layout(inner);
    delete item;
  }
}

}  // namespace

void ThermalViewerApp::_on_language_change(const std::string& code) {
  i18n::set_language(code);
  _rebuild_ui();
}

void ThermalViewerApp::_rebuild_ui() {
  _build_menu();

  QString title = QString::fromUtf8(APP_TITLE.data(), static_cast<qsizetype>(APP_TITLE.size()));
  if (_file_path) title += QStringLiteral(" - ") + QFileInfo(*_file_path).fileName();
  setWindowTitle(title);

  if (_panel_layout) {
    empty_layout(_panel_layout);
    _build_side_panel();
    if (_thermal_image) _update_panel();
    _update_nav_buttons();
  }
  if (_frame_bar) _frame_bar->retranslate();
  if (_measure_tools) _measure_tools->retranslate();
  _set_status(ui_text("status.ready"));
  _show_file_warnings();
}

}  // namespace quarn::viewer
