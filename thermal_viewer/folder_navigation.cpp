// Stepping through the thermal images of the open image's folder.
#include <QLabel>
#include <QPushButton>

#include "folder_listing.h"
#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

void ThermalViewerApp::_build_folder_list(const QString& path) {
  _folder_images = list_folder_images(folder_of(path));
  const qsizetype index = _folder_images.indexOf(path);
  // The search compares paths as text, which works because the listing keeps the folder as
  // written. A path not listed counts as position 0.
  _folder_index = index >= 0 ? static_cast<int>(index) : 0;
}

void ThermalViewerApp::_update_nav_buttons() {
  const int count = static_cast<int>(_folder_images.size());
  const int index = _folder_index;
  if (_btn_prev) _btn_prev->setEnabled(index > 0);
  // For an empty list count - 1 is -1, so this button is disabled too.
  if (_btn_next) _btn_next->setEnabled(index < count - 1);
  if (_lbl_nav_counter) {
    _lbl_nav_counter->setText(
        count > 0 ? ui_text("nav.image_counter", {{"current", index + 1}, {"total", count}}) : QString());
  }
}

void ThermalViewerApp::_on_prev_image() {
  // The range is checked first, so _changes_may_go is not consulted when there is nowhere to go.
  // The index moves only after it agrees.
  if (_folder_index <= 0 || !_changes_may_go()) return;
  --_folder_index;
  _open_image(_folder_images.at(_folder_index));
}

void ThermalViewerApp::_on_next_image() {
  if (_folder_index >= static_cast<int>(_folder_images.size()) - 1 || !_changes_may_go()) return;
  ++_folder_index;
  _open_image(_folder_images.at(_folder_index));
}

}  // namespace quarn::viewer
