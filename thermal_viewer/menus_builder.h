// Helpers shared by the menu files: one checkable or plain item per call.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <functional>

#include "handler_guard.h"

namespace quarn::viewer {

// Adds an item whose trigger runs `handler` guarded (errors end the handler, not
// the event loop). An empty key leaves the item without a shortcut.
inline QAction* add_menu_item(QMenu* menu, const QString& text, const QString& key,
                              std::function<void()> handler) {
  QAction* action = menu->addAction(text);
  // No guessing from the text (Qt's default would move items such as "About"
  // or "Preferences" into the macOS application menu); About sets its own role.
  action->setMenuRole(QAction::NoRole);
  if (!key.isEmpty()) action->setShortcut(QKeySequence(key));
  QObject::connect(action, &QAction::triggered, menu,
                   guarded([handler = std::move(handler)](bool) { handler(); }));
  return action;
}

inline QAction* add_checkable_item(QMenu* menu, const QString& text, bool checked,
                                   std::function<void()> handler) {
  QAction* action = add_menu_item(menu, text, QString(), std::move(handler));
  action->setCheckable(true);
  action->setChecked(checked);
  return action;
}

}  // namespace quarn::viewer
