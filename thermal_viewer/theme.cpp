/*
 * Holds the viewer's palette and builds the application style sheet from it. Widgets that need a
 * single colour look it up by key through color() or qcolor(), while _build_stylesheet() writes
 * the same values into a template, so both routes draw on one table. The palette is constant, so a
 * sheet once built stays in step with later lookups.
 */
#include "theme.h"

#include <QRegularExpression>
#include <stdexcept>

namespace quarn::viewer {

// The transparent comparator std::less<> lets find() take a string_view without building a
// std::string. Several keys share a value, such as fg_primary, button_fg and entry_fg, yet each is
// a separate entry: changing one leaves the others as they are. The map is filled at program
// start, so constructors of static objects in other source files must not count on it.
const std::map<std::string, QString, std::less<>> COLORS = {
    {"bg_dark", "#1e1e2e"},   {"bg_panel", "#252536"},   {"bg_widget", "#2e2e42"},
    {"bg_canvas", "#181825"}, {"fg_primary", "#cdd6f4"}, {"fg_secondary", "#a6adc8"},
    {"fg_dim", "#6c7086"},    {"fg_accent", "#89b4fa"},  {"fg_hot", "#f38ba8"},
    {"fg_cold", "#89dceb"},   {"border", "#45475a"},     {"highlight", "#313244"},
    {"button_bg", "#45475a"}, {"button_fg", "#cdd6f4"},  {"entry_bg", "#313244"},
    {"entry_fg", "#cdd6f4"},  {"status_bg", "#11111b"},  {"surface0", "#313244"},
    {"surface2", "#585b70"},  {"blue", "#89b4fa"},
};

// Gives the colour as "#rrggbb" text, ready to be placed in a style sheet. An unknown key throws
// std::out_of_range instead of falling back to some colour, so a new key has to be in COLORS
// before it is used.
QString color(std::string_view key) {
  const auto it = COLORS.find(key);
  if (it == COLORS.end()) throw std::out_of_range("unknown theme colour: " + std::string(key));
  return it->second;
}

// The same lookup for code that needs a QColor object; an unknown key throws here too.
QColor qcolor(std::string_view key) {
  return QColor(color(key));
}

namespace {

// The rules with colour keys written as {key}; filled in from COLORS below.
constexpr const char* kStylesheetTemplate = R"(
QMainWindow { background-color: {bg_dark}; }
QWidget {
    background-color: {bg_dark};
    color: {fg_primary};
    font-family: "Helvetica Neue", Helvetica, Arial, sans-serif;
    font-size: 12px;
}
QMenuBar { background-color: {bg_dark}; color: {fg_primary}; font-size: 13px; }
QMenuBar::item:selected { background-color: {highlight}; }
QMenu { background-color: {bg_widget}; color: {fg_primary}; border: 1px solid {border}; }
QMenu::item:selected { background-color: {highlight}; color: {fg_accent}; }
QMenu::indicator { width: 14px; height: 14px; }
QStatusBar { background-color: {status_bg}; color: {fg_secondary}; font-size: 11px; }
QStatusBar QLabel {
    background-color: {status_bg};
    color: {fg_secondary};
    font-size: 11px;
    padding: 0px 6px;
}
QComboBox {
    background-color: {entry_bg};
    color: {entry_fg};
    border: 1px solid {border};
    border-radius: 3px;
    padding: 4px 8px;
    font-size: 12px;
    min-height: 22px;
}
QComboBox:hover { border-color: {fg_accent}; }
QComboBox::drop-down { border: none; width: 20px; }
QComboBox::down-arrow {
    image: none;
    border-left: 4px solid transparent;
    border-right: 4px solid transparent;
    border-top: 5px solid {fg_secondary};
    margin-right: 6px;
}
QComboBox QAbstractItemView {
    background-color: {bg_widget};
    color: {entry_fg};
    selection-background-color: {highlight};
    selection-color: {fg_primary};
    border: 1px solid {border};
}
QRadioButton { background-color: {bg_panel}; color: {fg_primary}; font-size: 11px; spacing: 6px; }
QRadioButton::indicator {
    width: 14px;
    height: 14px;
    border-radius: 7px;
    border: 2px solid {fg_dim};
    background-color: {bg_widget};
}
QRadioButton::indicator:checked { background-color: {fg_accent}; border-color: {fg_accent}; }
QRadioButton:hover { color: {fg_accent}; }
QScrollArea { background-color: {bg_panel}; border: none; }
QScrollBar:vertical { background-color: {bg_panel}; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background-color: {border}; border-radius: 4px; min-height: 30px; }
QScrollBar::handle:vertical:hover { background-color: {fg_dim}; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
QFrame[frameShape="4"] { color: {border}; max-height: 1px; }
QSplitter::handle { background-color: {border}; width: 1px; }
QPushButton {
    background-color: {button_bg};
    color: {button_fg};
    border: 1px solid {border};
    border-radius: 3px;
    padding: 6px 14px;
    font-size: 12px;
    min-height: 22px;
}
QPushButton:hover { border-color: {fg_accent}; background-color: {highlight}; }
QPushButton:pressed { background-color: {bg_dark}; }
QPushButton:disabled { color: {fg_dim}; border-color: {bg_widget}; }
QTableWidget {
    background-color: {bg_widget};
    color: {fg_primary};
    border: 1px solid {border};
    gridline-color: {border};
    font-family: 'SF Mono', 'Menlo', monospace;
    font-size: 11px;
}
QTableWidget::item { padding: 2px 4px; }
QTableWidget::item:selected { background-color: {highlight}; color: {fg_accent}; }
QHeaderView::section {
    background-color: {bg_dark};
    color: {fg_accent};
    border: 1px solid {border};
    padding: 3px 4px;
    font-size: 11px;
    font-weight: bold;
}
)";

}  // namespace

// Replaces every {key} in the template with its colour. A placeholder must match a key exactly,
// without spaces: "{bg_dark}" becomes "#1e1e2e", while the braces of the rules themselves, as in
// "{ color:", match nothing and stay. Unlike color(), a placeholder missing from COLORS raises no
// error and remains in the sheet as written.
QString _build_stylesheet() {
  // The raw string begins with a line break; trimming removes it, and the sheet then ends in
  // exactly one newline.
  QString sheet = QString::fromUtf8(kStylesheetTemplate).trimmed() + '\n';
  // The order of the keys does not matter, since no colour value contains a brace that could form
  // a new placeholder. Keys the template does not use, such as fg_hot, change nothing.
  for (const auto& [key, value] : COLORS) sheet.replace('{' + QString::fromStdString(key) + '}', value);
  return sheet;
}

}  // namespace quarn::viewer
