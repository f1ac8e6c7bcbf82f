// The menu bar: File, View, Palette, Image Mode, Temperature, Language, Help.
#include <QMenuBar>

#include "flir_sdk/palette_names.h"
#include "menus_builder.h"
#include "menus_tables.h"
#include "report_exports.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// Passes the length along, as a string view need not end in a null character.
QString from_utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The texts of the folder-stepping items, also used by the panel's buttons.
const QString kPreviousArrow = QStringLiteral("\u25C0  ");
const QString kNextArrow = QStringLiteral("  \u25B6");

// The handlers hold the window by reference. That works because the menus belong to the window's
// own menu bar and so do not outlive it.
void add_file_menu(ThermalViewerApp& app, QMenuBar* bar) {
  QMenu* menu = bar->addMenu(ui_text("menu.file"));
  add_menu_item(menu, ui_text("menu.open"), QStringLiteral("Ctrl+O"), [&app] { app._on_open_file(); });
  menu->addSeparator();
  add_menu_item(menu, ui_text("menu.save"), QStringLiteral("Ctrl+S"), [&app] { app._on_save(); });
  add_menu_item(menu, ui_text("menu.save_as"), QStringLiteral("Ctrl+Shift+S"), [&app] { app._on_save_as(); });
  menu->addSeparator();
  add_menu_item(menu, ui_text("menu.export") + QStringLiteral(" PNG"), QStringLiteral("Ctrl+E"),
                [&app] { app._on_export_png(); });
  add_report_exports(app, menu);
}

void add_view_menu(ThermalViewerApp& app, QMenuBar* bar) {
  QMenu* menu = bar->addMenu(ui_text("menu.view"));
  // On many keyboards the plus sign needs Shift; _bind_shortcuts() therefore adds Ctrl+= for the
  // same step.
  add_menu_item(menu, ui_text("menu.zoom_in"), QStringLiteral("Ctrl++"), [&app] { app._zoom_in(); });
  add_menu_item(menu, ui_text("menu.zoom_out"), QStringLiteral("Ctrl+-"), [&app] { app._zoom_out(); });
  add_menu_item(menu, ui_text("menu.zoom_fit"), QStringLiteral("Ctrl+0"), [&app] { app._zoom_fit(); });
  add_menu_item(menu, ui_text("menu.zoom_actual"), QStringLiteral("Ctrl+1"), [&app] { app._zoom_actual(); });
  menu->addSeparator();
  QAction* previous = add_menu_item(menu, kPreviousArrow + ui_text("nav.previous_image"),
                                    QStringLiteral("Left"), [&app] { app._on_prev_image(); });
  QAction* next = add_menu_item(menu, ui_text("nav.next_image") + kNextArrow, QStringLiteral("Right"),
                                [&app] { app._on_next_image(); });
  // The window's own Left and Right actions (_bind_shortcuts) do the stepping.
  // These two only show the key: in the window's context a second binding of
  // the same key would make Qt treat it as ambiguous and step never.
  previous->setShortcutContext(Qt::WidgetShortcut);
  next->setShortcutContext(Qt::WidgetShortcut);
}

void add_palette_menu(ThermalViewerApp& app, QMenuBar* bar) {
  QMenu* menu = bar->addMenu(ui_text("menu.palette"));
  // Room for the 64 x 14 gradients; the default small icon size would squash them.
  menu->setStyleSheet(QStringLiteral("QMenu { icon-size: 64px; }"));
  // The menus are built anew each time, and remove_all_menus() has just marked the old actions'
  // menus for deletion. Emptying the list keeps it from holding pointers to them; the other groups
  // below are cleared for the same reason.
  app._palette_action_group.clear();
  for (const flir_sdk::PalettePreset preset : flir_sdk::ALL_PALETTE_PRESETS) {
    // While _palette_outside_menu is set no preset is ticked, whatever _current_palette holds.
    QAction* action = add_checkable_item(menu, from_utf8(flir_sdk::palette_display_name(preset)),
                                         preset == app._current_palette && !app._palette_outside_menu,
                                         [&app, preset] { app._on_palette_menu_change(preset); });
    action->setIcon(ThermalViewerApp::_make_palette_icon(preset, 64, 14));
    app._palette_action_group.emplace_back(action, preset);
  }
}

void add_image_mode_menu(ThermalViewerApp& app, QMenuBar* bar) {
  QMenu* menu = bar->addMenu(ui_text("label.image_mode"));
  app._fusion_action_group.clear();
  for (const auto& row : FUSION_MODES) {
    const auto mode = row.mode;
    QAction* action = add_checkable_item(menu, ui_text(row.text_key), mode == app._current_fusion_mode,
                                         [&app, mode] { app._on_fusion_menu_change(mode); });
    // Every mode but the thermal one needs a visual image. Without it the items stay in the menu
    // but are greyed out. This is judged when the menu is built, so a later change of
    // _has_visual_image needs the items enabled or disabled again.
    action->setEnabled(mode == flir_sdk::FusionMode::THERMAL_ONLY || app._has_visual_image);
    app._fusion_action_group.emplace_back(action, mode);
  }
}

void add_temperature_menu(ThermalViewerApp& app, QMenuBar* bar) {
  QMenu* menu = bar->addMenu(ui_text("label.temperature"));
  app._unit_action_group.clear();
  for (const auto& row : UNIT_LABELS) {
    const auto unit = row.unit;
    // The tick comes from the window's current unit, so a rebuilt menu shows the choice made
    // before.
    QAction* action = add_checkable_item(menu, ui_text(row.text_key), unit == app._current_unit,
                                         [&app, unit] { app._on_unit_menu_change(unit); });
    app._unit_action_group.emplace_back(action, unit);
  }
}

void add_language_menu(ThermalViewerApp& app, QMenuBar* bar) {
  QMenu* menu = bar->addMenu(ui_text("menu.language"));
  app._lang_action_group.clear();
  const std::string current = i18n::get_language();
  for (const auto& language : i18n::SUPPORTED_LANGUAGES) {
    // The handler keeps its own copy of the code, since it runs long after this loop has ended.
    const std::string code(language.code);
    // Languages are listed by their native names and not through ui_text(), so users can find
    // their own whichever language is shown.
    QAction* action = add_checkable_item(menu, from_utf8(language.native_name), code == current,
                                         [&app, code] { app._on_language_change(code); });
    app._lang_action_group.emplace_back(action, code);
  }
}

void add_help_menu(ThermalViewerApp& app, QMenuBar* bar) {
  QMenu* menu = bar->addMenu(ui_text("menu.help"));
  add_menu_item(menu, ui_text("menu.user_manual"), QString(), [&app] { app._on_open_manual(); });
  menu->addSeparator();
  QAction* about = add_menu_item(menu, ui_text("menu.about"), QString(), [&app] { app._on_about(); });
  // On macOS this role moves the item to the application menu. Set outright, it does not depend on
  // Qt recognising the text, which changes with the language.
  about->setMenuRole(QAction::AboutRole);
}

// Qt's clear() only takes the menus off the bar; the old menus are deleted here
// once control is back in the event loop (a language item may be mid-trigger).
void remove_all_menus(QMenuBar* bar) {
  // The list is taken before clear() empties the bar. Its actions remain valid in the loop below,
  // because each belongs to its menu and the menus are still alive.
  const auto actions = bar->actions();
  bar->clear();
  for (QAction* action : actions) {
    if (QMenu* menu = action->menu()) menu->deleteLater();
  }
}

}  // namespace

// Replaces the whole menu bar, so it can be called again, for example for a new language. Ticks
// and greyed items are read from the window's current state, which must therefore be up to date
// before the call.
void ThermalViewerApp::_build_menu() {
  QMenuBar* bar = menuBar();
  remove_all_menus(bar);
  add_file_menu(*this, bar);
  add_view_menu(*this, bar);
  add_palette_menu(*this, bar);
  add_image_mode_menu(*this, bar);
  add_temperature_menu(*this, bar);
  add_language_menu(*this, bar);
  add_help_menu(*this, bar);
}

// Meant to run once per window: unlike _build_menu() it removes nothing, and a second set of
// actions with the same keys would make them ambiguous. The actions belong to the window, so they
// outlast a rebuild of the menus.
void ThermalViewerApp::_bind_shortcuts() {
  const auto bind = [this](const QString& key, std::function<void()> handler) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WindowShortcut);
    // triggered passes a checked flag that the handlers have no use for; the inner lambda takes it
    // and drops it.
    connect(action, &QAction::triggered, this, guarded([handler = std::move(handler)](bool) { handler(); }));
    // The window has to hold the action, or its shortcut would not respond.
    addAction(action);
  };
  bind(QStringLiteral("Ctrl+="), [this] { _zoom_in(); });
  bind(QStringLiteral("Left"), [this] { _on_prev_image(); });
  bind(QStringLiteral("Right"), [this] { _on_next_image(); });
}

}  // namespace quarn::viewer
