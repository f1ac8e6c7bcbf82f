/*
 * Builds the tool bar from one table of tools, paints its icons in code and reports tool changes
 * through one signal. The constructor creates the actions, stores each beside its tool in table
 * order, and ends with retranslate(), which fills in the texts. The check marks of the actions are
 * the only record of the current tool: tool() reads them, and both a click and set_tool() change
 * them before tool_changed goes out.
 */
#include "measure_toolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "theme.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// text_key names the button's text and, with "_tip" added, its tool tip; key is the shortcut.
struct ToolRow {
  MeasureTool tool;
  const char* text_key;
  const char* key;
};

// The row order is the button order, and retranslate() pairs rows with _tool_actions by index.
// That array has a fixed size of 5 in the header, so a new tool needs both sizes raised, and a
// glyph with its cases.
constexpr std::array<ToolRow, 5> kToolRows = {{
    {MeasureTool::select, "tools.select", "V"},
    {MeasureTool::spot, "tools.spot", "S"},
    {MeasureTool::box, "tools.box", "B"},
    {MeasureTool::ellipse, "tools.ellipse", "E"},
    {MeasureTool::line, "tools.line", "L"},
}};

enum class Glyph { select, spot, box, ellipse, line, remove, plots };

// Drawn in the theme's text colour, which the style's own icons lack.
QIcon glyph_icon(Glyph glyph) {
  // The coordinates below count in this 32 x 32 square, with y growing downwards. The bar's icon
  // size is 18 x 18, so the 2.5 wide pen comes out at about 1.4 there (2.5 * 18 / 32).
  constexpr int kSize = 32;
  QPixmap pixmap(kSize, kSize);
  // A new pixmap starts with undefined pixels, so it has to be cleared before painting.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink(color("fg_primary"));
  painter.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  switch (glyph) {
    case Glyph::select: {
      QPainterPath arrow;
      arrow.moveTo(9, 5);
      arrow.lineTo(9, 26);
      arrow.lineTo(14, 21);
      arrow.lineTo(18, 28);
      arrow.lineTo(21, 26);
      arrow.lineTo(17, 19);
      arrow.lineTo(24, 19);
      arrow.closeSubpath();
      painter.setBrush(ink);
      painter.setPen(QPen(ink, 1.0));
      painter.drawPath(arrow);
      break;
    }
    case Glyph::spot:
      painter.drawLine(QPointF(16, 5), QPointF(16, 27));
      painter.drawLine(QPointF(5, 16), QPointF(27, 16));
      break;
    case Glyph::box:
      painter.drawRect(QRectF(6, 8, 20, 16));
      break;
    case Glyph::ellipse:
      painter.drawEllipse(QRectF(5, 8, 22, 16));
      break;
    case Glyph::line:
      painter.drawLine(QPointF(6, 25), QPointF(26, 7));
      painter.setBrush(ink);
      painter.drawEllipse(QPointF(6, 25), 2.5, 2.5);
      painter.drawEllipse(QPointF(26, 7), 2.5, 2.5);
      break;
    case Glyph::remove:
      painter.setPen(QPen(QColor(color("fg_hot")), 3.0, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(9, 9), QPointF(23, 23));
      painter.drawLine(QPointF(23, 9), QPointF(9, 23));
      break;
    case Glyph::plots:
      painter.drawLine(QPointF(5, 5), QPointF(5, 27));
      painter.drawLine(QPointF(5, 27), QPointF(27, 27));
      painter.drawPolyline(QPolygonF({QPointF(8, 22), QPointF(13, 14), QPointF(18, 18), QPointF(26, 7)}));
      break;
  }
  return QIcon(pixmap);
}

Glyph glyph_of(MeasureTool tool) {
  switch (tool) {
    case MeasureTool::select:
      return Glyph::select;
    case MeasureTool::spot:
      return Glyph::spot;
    case MeasureTool::box:
      return Glyph::box;
    case MeasureTool::ellipse:
      return Glyph::ellipse;
    case MeasureTool::line:
      return Glyph::line;
  }
  // Reached only by a tool without a case above; as there is no default label, a compiler can warn
  // of such a gap.
  return Glyph::select;
}

// "Spot (S)": the key where a user looks for it, in the tool tip.
QString with_key(const QString& text, const QKeySequence& key) {
  return QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText));
}

}  // namespace

MeasureToolbar::MeasureToolbar(QMainWindow* window) : QToolBar(window) {
  setObjectName(QStringLiteral("measureToolbar"));
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(18, 18));
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setStyleSheet(
      QStringLiteral("QToolBar { background-color: %1; border: none; border-bottom: 1px solid %2;"
                     " spacing: 2px; padding: 2px 6px; }"
                     "QToolButton { color: %3; background: transparent; border: 1px solid transparent;"
                     " border-radius: 3px; padding: 2px 6px; font-size: 12px; }"
                     "QToolButton:hover { border-color: %4; background-color: %5; }"
                     "QToolButton:checked { background-color: %5; border-color: %4; color: %4; }"
                     "QToolButton:disabled { color: %6; }")
          .arg(color("bg_panel"), color("border"), color("fg_primary"), color("fg_accent"),
               color("highlight"), color("fg_dim")));

  _tools = new QActionGroup(this);
  // The optional form allows no checked tool, which tool() reports as none. It also lets a click
  // uncheck the active tool, which the handler below undoes.
  _tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (size_t i = 0; i < kToolRows.size(); ++i) {
    const ToolRow& row = kToolRows[i];
    QAction* action = addAction(glyph_icon(glyph_of(row.tool)), QString());
    action->setCheckable(true);
    action->setShortcut(QKeySequence(QString::fromLatin1(row.key)));
    action->setShortcutContext(Qt::WindowShortcut);
    _tools->addAction(action);
    _tool_actions[i] = {row.tool, action};
  }
  // A second click on the active tool keeps it: the tool stays until another
  // is chosen or Escape drops it, so a click never turns drawing into panning.
  connect(_tools, &QActionGroup::triggered, this, [this](QAction* action) {
    // triggered arrives after the click has switched the check mark, so an unchecked action here
    // is the active tool clicked again. setChecked() does not emit triggered, so this handler is
    // not entered a second time.
    if (!action->isChecked()) action->setChecked(true);
    emit tool_changed(tool());
  });

  addSeparator();
  _delete = addAction(glyph_icon(Glyph::remove), QString());
  _delete->setShortcut(QKeySequence(QKeySequence::Delete));
  _delete->setShortcutContext(Qt::WindowShortcut);
  // Nothing is selected at the start; MeasureTools turns this on with a removable selection.
  _delete->setEnabled(false);

  addSeparator();
  _plots = addAction(glyph_icon(Glyph::plots), QString());
  _plots->setCheckable(true);
  _plots->setShortcut(QKeySequence(QStringLiteral("P")));
  _plots->setShortcutContext(Qt::WindowShortcut);

  // Escape is no button: it cancels a drawing, then drops the tool.
  _escape = new QAction(this);
  _escape->setShortcut(QKeySequence(Qt::Key_Escape));
  _escape->setShortcutContext(Qt::WindowShortcut);
  _escape->setEnabled(false);
  // A shortcut works only for an action that some widget holds; with no button on the bar, the
  // window has to hold this one.
  window->addAction(_escape);

  window->addToolBar(Qt::TopToolBarArea, this);
  // Has to come after the shortcuts are set, because the tool tips show them.
  retranslate();
}

std::optional<MeasureTool> MeasureToolbar::tool() const {
  for (const auto& [tool, action] : _tool_actions) {
    if (action->isChecked()) return tool;
  }
  return std::nullopt;
}

// With no tool given, all actions are unchecked. setChecked() does not emit triggered, so the
// group's handler stays out of it and the signal goes out once, from here, even when the tool was
// already the current one.
void MeasureToolbar::set_tool(std::optional<MeasureTool> tool) {
  for (const auto& [each, action] : _tool_actions) action->setChecked(tool && each == *tool);
  emit tool_changed(this->tool());
}

QAction* MeasureToolbar::tool_action(MeasureTool tool) const {
  for (const auto& [each, action] : _tool_actions) {
    if (each == tool) return action;
  }
  return nullptr;
}

void MeasureToolbar::retranslate() {
  setWindowTitle(ui_text("tools.toolbar"));
  for (size_t i = 0; i < kToolRows.size(); ++i) {
    QAction* action = _tool_actions[i].second;
    action->setText(ui_text(kToolRows[i].text_key));
    // "tools.spot" leads to the tip "tools.spot_tip". The key is read back from the action, so tip
    // and shortcut cannot differ.
    action->setToolTip(with_key(ui_text(std::string(kToolRows[i].text_key) + "_tip"), action->shortcut()));
  }
  _delete->setText(ui_text("tools.delete"));
  _delete->setToolTip(with_key(ui_text("tools.delete_tip"), _delete->shortcut()));
  _plots->setText(ui_text("tools.plots"));
  _plots->setToolTip(with_key(ui_text("tools.plots_tip"), _plots->shortcut()));
}

}  // namespace quarn::viewer
