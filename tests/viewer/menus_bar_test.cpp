/*
 * Builds the real viewer window and inspects its menus and shortcuts without any image file. One
 * test compares the Finnish texts, keys, check states and roles with the expected ones, and
 * another triggers items that are already checked. The key tests send presses through Qt's
 * shortcut map and count the actions that fire. The language is shared by the whole process, so it
 * is set before a window is built and put back to English afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "i18n/i18n.h"
#include "image_canvas.h"
#include "menus_test_support.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"

// Qt's own entry for delivering a key to the shortcut map, as its test library does.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace quarn::viewer {
namespace {

// Reads the catalogue in the language set at the time of the call, so expected texts follow
// set_language.
QString tr_text(const char* key) {
  return QString::fromStdString(i18n::t(key));
}

// Keeps the order of the menu bar, which the tests rely on when they pick a menu by index. Bar
// entries without a menu are left out.
QList<QMenu*> menus_of(ThermalViewerApp& window) {
  QList<QMenu*> menus;
  for (QAction* action : window.menuBar()->actions()) {
    if (QMenu* menu = action->menu()) menus << menu;
  }
  return menus;
}

// The non-separator items of a menu: (text, key).
std::vector<std::pair<QString, QString>> items_of(QMenu* menu) {
  // Indices into the result do not count separators, so they can differ from indices into
  // actions().
  std::vector<std::pair<QString, QString>> items;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator()) items.emplace_back(action->text(), action->shortcut().toString());
  }
  return items;
}

class MenusTest : public QtAppTest {
 protected:
  void TearDown() override {
    i18n::set_language("en");
    QtAppTest::TearDown();
  }
};

// Texts taken through tr_text would match even if the catalogue gave the wrong language. The
// literal Finnish words among them are what tie the check to Finnish.
TEST_F(MenusTest, FinnishMenusHaveEveryItemKeyAndCheckState) {
  // Comes before the window, whose menus take their texts when they are built.
  i18n::set_language("fi");
  ThermalViewerApp window;
  const QList<QMenu*> menus = menus_of(window);
  ASSERT_EQ(menus.size(), 7);
  QStringList titles;
  for (QMenu* menu : menus) titles << menu->title();
  EXPECT_EQ(titles, QStringList({"Tiedosto", tr_text("menu.view"), tr_text("menu.palette"),
                                 tr_text("label.image_mode"), tr_text("label.temperature"),
                                 tr_text("menu.language"), tr_text("menu.help")}));
  EXPECT_EQ(tr_text("menu.view"), "Näytä");

  using Items = std::vector<std::pair<QString, QString>>;
  EXPECT_EQ(items_of(menus[0]), (Items{{"Avaa", "Ctrl+O"},
                                       {"Tallenna", "Ctrl+S"},
                                       {"Tallenna nimellä", "Ctrl+Shift+S"},
                                       {tr_text("menu.export") + " PNG", "Ctrl+E"},
                                       {"Vie raporttikuva…", ""},
                                       {"Vie lämpötilat CSV-tiedostoksi", ""}}));
  EXPECT_EQ(menus[0]->actions().size(), 8);  // with the two separators
  EXPECT_EQ(items_of(menus[0])[3].first, "Vie PNG");

  // The arrows are part of the item text and point outwards: before the text for the previous
  // image, after it for the next.
  EXPECT_EQ(items_of(menus[1]), (Items{{tr_text("menu.zoom_in"), "Ctrl++"},
                                       {tr_text("menu.zoom_out"), "Ctrl+-"},
                                       {tr_text("menu.zoom_fit"), "Ctrl+0"},
                                       {tr_text("menu.zoom_actual"), "Ctrl+1"},
                                       {QStringLiteral("\u25C0  ") + tr_text("nav.previous_image"), "Left"},
                                       {tr_text("nav.next_image") + QStringLiteral("  \u25B6"), "Right"}}));

  // Palette names and language names are the same in every language.
  const auto palette = items_of(menus[2]);
  ASSERT_EQ(palette.size(), 14u);
  EXPECT_EQ(palette.front().first, "Arctic");
  EXPECT_EQ(palette[2].first, "B/W");
  EXPECT_EQ(palette.back().first, "White Hot");
  ASSERT_EQ(window._palette_action_group.size(), 14u);
  for (const auto& [action, preset] : window._palette_action_group) {
    EXPECT_TRUE(action->isCheckable());
    // Only Iron is checked in a new window.
    EXPECT_EQ(action->isChecked(), preset == flir_sdk::PalettePreset::IRON);
    // value(0) gives an invalid size when the icon is empty, so a missing swatch fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(action->icon().availableSizes().value(0), QSize(64, 14));
    EXPECT_TRUE(action->shortcut().isEmpty());
  }

  ASSERT_EQ(window._fusion_action_group.size(), 4u);
  EXPECT_EQ(window._fusion_action_group[0].first->text(), "IR (Lämpö)");
  for (const auto& [action, mode] : window._fusion_action_group) {
    const bool thermal = mode == flir_sdk::FusionMode::THERMAL_ONLY;
    EXPECT_EQ(action->isChecked(), thermal);
    EXPECT_EQ(action->isEnabled(), thermal);  // no image, so no visual image
  }

  ASSERT_EQ(window._unit_action_group.size(), 3u);
  EXPECT_EQ(window._unit_action_group[0].first->text(), tr_text("label.unit_celsius"));
  // Celsius is the unit at start.
  EXPECT_TRUE(window._unit_action_group[0].first->isChecked());
  EXPECT_FALSE(window._unit_action_group[2].first->isChecked());

  QStringList languages;
  for (const auto& [action, code] : window._lang_action_group) {
    languages << action->text();
    EXPECT_EQ(action->isChecked(), code == "fi");
  }
  EXPECT_EQ(languages, QStringList({"English", "Deutsch", "Suomi", QStringLiteral("日本語"),
                                    QStringLiteral("Español"), QStringLiteral("Français")}));

  const QList<QAction*> help = menus[6]->actions();
  ASSERT_EQ(help.size(), 3);
  EXPECT_EQ(help[0]->text(), tr_text("menu.user_manual"));
  EXPECT_TRUE(help[1]->isSeparator());
  EXPECT_EQ(help[2]->text(), tr_text("menu.about"));
  // On macOS Qt moves items into the application menu by their role. The default role lets Qt
  // guess from the item's text, which would depend on the language, so the other items must say
  // NoRole.
  EXPECT_EQ(help[2]->menuRole(), QAction::AboutRole);
  for (QMenu* menu : menus) {
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator() && action != help[2]) {
        EXPECT_EQ(action->menuRole(), QAction::NoRole);
      }
    }
  }
  EXPECT_TRUE(help[0]->shortcut().isEmpty());
  EXPECT_TRUE(help[2]->shortcut().isEmpty());
}

// Triggering a checkable action toggles it, so choosing the current item again could leave the
// group with nothing checked.
TEST_F(MenusTest, ChoosingTheCheckedItemKeepsItChecked) {
  ThermalViewerApp window;
  window._palette_action_group[9].first->trigger();  // Iron, already current
  EXPECT_TRUE(window._palette_action_group[9].first->isChecked());
  window._unit_action_group[0].first->trigger();
  EXPECT_TRUE(window._unit_action_group[0].first->isChecked());
  // The actions are replaced here, so the check below reads the group again instead of keeping a
  // pointer. Events are processed first so that deferred work of the rebuild is done.
  window._lang_action_group[0].first->trigger();  // English, rebuilds the menus
  QApplication::processEvents();
  EXPECT_TRUE(window._lang_action_group[0].first->isChecked());
  // Still seven menus: the rebuild replaces the old ones and does not add to them.
  EXPECT_EQ(menus_of(window).size(), 7);
}

class WindowKeysTest : public MenusTest {
 protected:
  // Sends one key press through Qt's shortcut map; counts the triggers of every
  // action that carries the key.
  int triggers_for(ThermalViewerApp& window, const QKeySequence& key) {
    int count = 0;
    QList<QAction*> actions = window.actions();
    for (QMenu* menu : menus_of(window)) actions << menu->actions();
    std::vector<QMetaObject::Connection> connections;
    for (QAction* action : actions) {
      // Looks at all shortcuts of an action, not just the first, so that a second key such as
      // Ctrl+= is found.
      if (action->shortcuts().contains(key)) {
        connections.push_back(QObject::connect(action, &QAction::triggered, [&count] { ++count; }));
      }
    }
    // A modal box answered by an earlier step may have taken the activation.
    QApplication::setActiveWindow(&window);
    // Only the first combination of the sequence is sent, so keys of several strokes are not
    // covered.
    const auto combination = key[0];
    qt_sendShortcutOverrideEvent(&window, 0, combination.key(), combination.keyboardModifiers(), QString(),
                                 false, 1);
    // The lambdas hold a reference to the local count and must be gone before this function
    // returns. Otherwise a later trigger would write to a dead variable.
    for (auto& connection : connections) QObject::disconnect(connection);
    return count;
  }
};

TEST_F(WindowKeysTest, EachKeyTriggersExactlyOneAction) {
  ThermalViewerApp window;
  window.show();
  QApplication::setActiveWindow(&window);
  window.activateWindow();
  QApplication::processEvents();
  // Shortcuts of a window fire only while it is active, and some platforms refuse activation; the
  // counts would then say nothing about the menus.
  if (QApplication::activeWindow() != &window) GTEST_SKIP() << "the platform cannot activate the window";

  EXPECT_EQ(triggers_for(window, QKeySequence(Qt::Key_Left)), 1);
  EXPECT_EQ(triggers_for(window, QKeySequence(Qt::Key_Right)), 1);
  EXPECT_EQ(triggers_for(window, QKeySequence(Qt::CTRL | Qt::Key_0)), 1);

  // Ctrl+= zooms in like Ctrl++.
  window._canvas->set_zoom(1.0);
  EXPECT_EQ(triggers_for(window, QKeySequence(Qt::CTRL | Qt::Key_Equal)), 1);
  EXPECT_DOUBLE_EQ(window._canvas->get_zoom(), 1.25);
  EXPECT_EQ(triggers_for(window, QKeySequence(Qt::CTRL | Qt::Key_Plus)), 1);
  EXPECT_DOUBLE_EQ(window._canvas->get_zoom(), 1.25 * 1.25);
}

TEST_F(WindowKeysTest, LeftAndRightStepOncePerPress) {
  ThermalViewerApp window;
  window.show();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  if (QApplication::activeWindow() != &window) GTEST_SKIP() << "the platform cannot activate the window";

  // The entries do not exist: each step's open fails (its error box is answered)
  // and the index stays on the entry it stepped to, so the index counts steps.
  window._folder_images = {QStringLiteral("/nonexistent/a.jpg"), QStringLiteral("/nonexistent/b.jpg"),
                           QStringLiteral("/nonexistent/c.jpg")};
  // Starts on the first of three entries, so one step right and one step left both stay within the
  // list.
  window._folder_index = 0;
  // Has to be running before the first key, because the error box of a failed open blocks until it
  // is answered.
  testing::ModalAnswerer answerer;
  triggers_for(window, QKeySequence(Qt::Key_Right));
  EXPECT_EQ(window._folder_index, 1);
  triggers_for(window, QKeySequence(Qt::Key_Left));
  EXPECT_EQ(window._folder_index, 0);
  triggers_for(window, QKeySequence(Qt::Key_Left));  // at the start: nothing
  EXPECT_EQ(window._folder_index, 0);
  // One box for each of the two real steps. The press at the start of the list tries no open, so
  // it adds none.
  EXPECT_EQ(answerer.seen().size(), 2u);
}

}  // namespace
}  // namespace quarn::viewer
