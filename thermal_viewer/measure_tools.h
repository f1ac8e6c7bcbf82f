// The window's measurement tools and plots: the tool bar, drawing and moving
// shapes on the canvas, the selection (shared with the measurement table), and
// the plot dock with the selected line's profile and the image's histogram.
// Shapes change through the open ThermalImage, so the panel's values, the
// canvas and a later save all follow at once.
#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

#include "shape_geometry.h"

class QTableWidget;

namespace quarn::viewer {

class CanvasShapeInput;
class MeasureToolbar;
class PlotDock;
class ShapeOverlay;
class ThermalViewerApp;

class MeasureTools : public QObject {
  Q_OBJECT

 public:
  // Builds the tool bar, the canvas layer and the (hidden) plot dock.
  explicit MeasureTools(ThermalViewerApp& app);

  MeasureToolbar* toolbar() const { return _toolbar; }
  PlotDock* plots() const { return _plots; }
  ShapeOverlay* overlay() const { return _overlay; }
  CanvasShapeInput* input() const { return _input; }
  const std::optional<ShapeRef>& selection() const { return _selection; }

  // Editing the open image; each refreshes the table, the canvas and the
  // profile. An engine refusal shows the error box and changes nothing.
  std::optional<ShapeRef> add(const ShapeGeometry& shape);
  bool move(const ShapeRef& ref, const ShapeGeometry& shape);
  bool delete_selected();
  void select(std::optional<ShapeRef> ref);
  // Escape: a drawing or move in progress is dropped; else the selection;
  // else the tool.
  void escape();

  // Hooks of the window: the measurement list was shown anew (open, unit or
  // parameter change, edit); the image was closed; the language changed.
  void measurements_shown();
  void image_closed();
  void retranslate();

  // The plots from the open image (only while the dock is shown).
  void refresh_plots();
  void refresh_profile();
  void show_span(double low, double high);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _connect_table();
  void _select_table_row();
  void _on_table_selection();
  void _update_actions();
  void _report(const std::exception& error);
  void _show_plots(bool shown);
  // At pan (0, 0) and the zoom at which the picture fits the canvas.
  bool _picture_fits_canvas() const;

  ThermalViewerApp& _app;
  MeasureToolbar* _toolbar = nullptr;
  PlotDock* _plots = nullptr;
  ShapeOverlay* _overlay = nullptr;
  CanvasShapeInput* _input = nullptr;
  std::optional<ShapeRef> _selection;
  QPointer<QTableWidget> _table;  // the panel's table the selection follows
  bool _editing = false;          // an edit of ours refreshes the list: the histogram stays
  bool _syncing_table = false;
  bool _refit_on_resize = false;  // the plots were toggled on a fitted picture
  QObject* _watched_canvas = nullptr;
};

}  // namespace quarn::viewer
