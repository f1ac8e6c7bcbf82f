/*
 * Checks the theme in three steps: the colour table, the style sheet text filled in from it, and
 * what Qt makes of that sheet on real widgets. The first two are plain tests without a fixture;
 * the widget tests apply the whole sheet to a small host and look at drawn pixels or the palette.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "theme.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

TEST(ThemeColorsTest, TableHoldsTheTwentyNamedColours) {
  const std::vector<std::pair<std::string, QString>> expected = {
      {"bg_dark", "#1e1e2e"},   {"bg_panel", "#252536"},   {"bg_widget", "#2e2e42"},
      {"bg_canvas", "#181825"}, {"fg_primary", "#cdd6f4"}, {"fg_secondary", "#a6adc8"},
      {"fg_dim", "#6c7086"},    {"fg_accent", "#89b4fa"},  {"fg_hot", "#f38ba8"},
      {"fg_cold", "#89dceb"},   {"border", "#45475a"},     {"highlight", "#313244"},
      {"button_bg", "#45475a"}, {"button_fg", "#cdd6f4"},  {"entry_bg", "#313244"},
      {"entry_fg", "#cdd6f4"},  {"status_bg", "#11111b"},  {"surface0", "#313244"},
      {"surface2", "#585b70"},  {"blue", "#89b4fa"},
  };
  EXPECT_EQ(COLORS.size(), expected.size());
  for (const auto& [key, value] : expected) EXPECT_EQ(color(key), value) << key;
  // An unknown name throws instead of giving a default colour, so a misspelt key shows up at once.
  EXPECT_THROW(color("no_such_key"), std::out_of_range);
}

TEST(StylesheetTest, EveryKeyIsFilledInAndTheRulesComeInOrder) {
  const QString sheet = _build_stylesheet();
  // Finds a placeholder such as {fg_dim} left in the text. Real rule bodies hold spaces and
  // colons, so they do not match.
  EXPECT_FALSE(sheet.contains(QRegularExpression("\\{[a-z_0-9]+\\}"))) << "an unfilled colour key";
  const QStringList selectors = {"QMainWindow {",
                                 "QWidget {",
                                 "QMenuBar {",
                                 "QMenu::indicator",
                                 "QStatusBar QLabel",
                                 "QComboBox::down-arrow",
                                 "QRadioButton::indicator:checked",
                                 "QScrollArea {",
                                 "QFrame[frameShape=\"4\"]",
                                 "QSplitter::handle",
                                 "QPushButton:disabled",
                                 "QTableWidget::item:selected",
                                 "QHeaderView::section"};
  qsizetype previous = -1;
  for (const QString& selector : selectors) {
    const qsizetype at = sheet.indexOf(selector);
    // The position must rise with each selector, as a later rule wins over an equally specific
    // earlier one. A missing selector gives -1, which fails too, even for the first, since
    // previous starts at -1.
    EXPECT_GT(at, previous) << selector.toStdString();
    previous = at;
  }
  EXPECT_TRUE(sheet.contains("font-family: \"Helvetica Neue\", Helvetica, Arial, sans-serif;"));
  EXPECT_TRUE(sheet.contains("font-family: 'SF Mono', 'Menlo', monospace;"));
  EXPECT_TRUE(sheet.contains("QPushButton:disabled { color: #6c7086; border-color: #2e2e42; }"));
  EXPECT_TRUE(sheet.contains("QMenu::indicator { width: 14px; height: 14px; }"));
}

class StylesheetWidgetTest : public QtAppTest {};

TEST_F(StylesheetWidgetTest, SeparatorLinesAreOnePixelInTheBorderColour) {
  QWidget host;
  host.setStyleSheet(_build_stylesheet());
  auto* layout = new QVBoxLayout(&host);
  auto* line = new QFrame(&host);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  layout->addWidget(line);
  host.resize(100, 40);
  host.show();
  QCoreApplication::processEvents();
  // One row of the line's box carries the line, in the border colour.
  const QImage image = host.grab().toImage();
  int line_rows = 0;
  // The frame's box can be taller than the line it draws, so matching rows are counted down the
  // middle, at x = 50 of 100.
  for (int y = line->y(); y < line->y() + line->height(); ++y) {
    if (image.pixelColor(50, y) == QColor("#45475a")) ++line_rows;
  }
  EXPECT_EQ(line_rows, 1);
}

TEST_F(StylesheetWidgetTest, DisabledButtonsDrawTheirTextDim) {
  QWidget host;
  host.setStyleSheet(_build_stylesheet());
  auto* button = new QPushButton("Next", &host);
  button->setEnabled(false);
  // The button is never shown, so polishing is forced here to bring the style sheet into its
  // palette before that is read.
  host.ensurePolished();
  button->ensurePolished();
  EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor("#6c7086"));
}

}  // namespace
}  // namespace quarn::viewer
