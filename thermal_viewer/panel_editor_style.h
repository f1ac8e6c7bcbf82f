// Look and wheel behaviour of the number editors in the side panel.
#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QString>

#include "side_panel_style.h"

namespace quarn::viewer {

// Spin boxes in the theme's entry colours, with the arrows drawn like the
// combo box's.
inline QString panel_spin_box_style() {
  return QStringLiteral(
             "QDoubleSpinBox { background-color: %1; color: %2; border: 1px solid %3; border-radius: 3px;"
             " padding: 2px 18px 2px 4px; font-family: %4; font-size: 12px; min-height: 18px; }"
             "QDoubleSpinBox:focus { border-color: %5; }"
             "QDoubleSpinBox:disabled { color: %6; }"
             "QDoubleSpinBox::up-button, QDoubleSpinBox::down-button { subcontrol-origin: border; width: "
             "16px;"
             " border: none; background: transparent; }"
             "QDoubleSpinBox::up-button { subcontrol-position: top right; }"
             "QDoubleSpinBox::down-button { subcontrol-position: bottom right; }"
             "QDoubleSpinBox::up-arrow { image: none; width: 0px; height: 0px; border-left: 4px solid "
             "transparent;"
             " border-right: 4px solid transparent; border-bottom: 5px solid %7; }"
             "QDoubleSpinBox::down-arrow { image: none; width: 0px; height: 0px; border-left: 4px solid "
             "transparent;"
             " border-right: 4px solid transparent; border-top: 5px solid %7; }")
      .arg(color("entry_bg"), color("entry_fg"), color("border"), kMonospaceFamilies, color("fg_accent"),
           color("fg_dim"), color("fg_secondary"));
}

// Lets the wheel scroll the panel over an editor that does not have the
// focus, so scrolling never changes a value by accident.
class WheelNeedsFocus : public QObject {
 public:
  using QObject::QObject;

  static void install(QWidget* editor) {
    editor->setFocusPolicy(Qt::StrongFocus);
    editor->installEventFilter(new WheelNeedsFocus(editor));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && !widget->hasFocus()) {
        event->ignore();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace quarn::viewer
