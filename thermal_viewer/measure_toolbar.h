// The measurement tool bar: the canvas tools (select, spot, box, ellipse,
// line) as an exclusive group that may also have none checked, delete, and
// the plots' toggle; each with its key. Escape is a window key of its own.
#pragma once

#include <QObject>
#include <QToolBar>
#include <array>
#include <optional>
#include <utility>

#include "shape_geometry.h"

class QAction;
class QActionGroup;
class QMainWindow;

namespace quarn::viewer {

class MeasureToolbar : public QToolBar {
  Q_OBJECT

 public:
  // Adds itself to the window's top tool bar area and Escape to the window.
  explicit MeasureToolbar(QMainWindow* window);

  // The tool checked, or none (the canvas pans).
  std::optional<MeasureTool> tool() const;
  void set_tool(std::optional<MeasureTool> tool);
  QAction* tool_action(MeasureTool tool) const;
  QAction* delete_action() const { return _delete; }
  QAction* escape_action() const { return _escape; }
  QAction* plots_action() const { return _plots; }

  void retranslate();

 signals:
  void tool_changed(std::optional<MeasureTool> tool);

 private:
  QActionGroup* _tools = nullptr;
  std::array<std::pair<MeasureTool, QAction*>, 5> _tool_actions{};
  QAction* _delete = nullptr;
  QAction* _escape = nullptr;
  QAction* _plots = nullptr;
};

}  // namespace quarn::viewer
