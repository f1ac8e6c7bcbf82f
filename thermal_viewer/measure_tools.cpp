/*
 * Ties the tool bar, the canvas input, the shape overlay, the measurement table and the plot dock
 * to one selection and to the open image. A finished drawing or drag reaches add() or move(),
 * which changes the image and then has the window refresh its measurement list. When the list is
 * shown anew, measurements_shown() checks the selection against it and brings overlay, table row,
 * buttons and plots into line. The flags _editing, _syncing_table and _refit_on_resize tell the
 * later callbacks what set them off.
 */
#include "measure_tools.h"

#include <QAction>
#include <QEvent>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "canvas_shape_input.h"
#include "flir_sdk/errors.h"
#include "histogram_plot.h"
#include "image_canvas.h"
#include "measure_toolbar.h"
#include "plot_dock.h"
#include "profile_plot.h"
#include "range_slider.h"
#include "shape_editing.h"
#include "shape_overlay.h"
#include "side_panel_format.h"
#include "temperature_histogram.h"
#include "temperature_profile.h"
#include "thermal_viewer_app.h"
#include "viewer_tables.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

constexpr size_t kHistogramBands = 64;

}  // namespace

// The window's canvas and range slider must exist before this runs, as both are connected here.
MeasureTools::MeasureTools(ThermalViewerApp& app) : QObject(&app), _app(app) {
  _toolbar = new MeasureToolbar(&app);
  _overlay = new ShapeOverlay(app._canvas);
  _overlay->show();
  _input = new CanvasShapeInput(app._canvas, _overlay);
  _plots = new PlotDock(&app);
  app.addDockWidget(Qt::BottomDockWidgetArea, _plots);
  _plots->hide();
  _watched_canvas = app._canvas;
  _watched_canvas->installEventFilter(this);

  connect(_toolbar, &MeasureToolbar::tool_changed, this, [this](std::optional<MeasureTool> tool) {
    _input->set_tool(tool);
    // Choosing a drawing tool drops the selection; the select tool and no tool keep it.
    if (tool != MeasureTool::select && tool.has_value()) select(std::nullopt);
    _update_actions();
  });
  connect(_toolbar->delete_action(), &QAction::triggered, this, [this] { delete_selected(); });
  connect(_toolbar->escape_action(), &QAction::triggered, this, [this] { escape(); });
  // The tool bar's button and the dock's own close button stay in step.
  connect(_toolbar->plots_action(), &QAction::toggled, this, [this](bool shown) { _show_plots(shown); });
  connect(_plots, &QDockWidget::visibilityChanged, this, [this](bool) {
    // isHidden() is asked instead of the signal's argument, which is also false when the dock
    // merely lies behind another tab. The exchange with the button ends by itself: _show_plots()
    // returns when the state already matches.
    _toolbar->plots_action()->setChecked(!_plots->isHidden());
    if (!_plots->isHidden()) refresh_plots();
  });
  // The slider counts in tenths: a position of 235 stands for 23.5.
  connect(app._range_slider, &RangeSlider::range_changed, this,
          [this](int low, int high) { show_span(low / 10.0, high / 10.0); });

  _input->on_drawn = [this](const ShapeGeometry& shape) {
    add(shape);
    // A drawn line is there to be profiled.
    if (shape.mtype == "polyline") _show_plots(true);
  };
  _input->on_selected = [this](const std::optional<ShapeRef>& ref) { select(ref); };
  _input->on_moved = [this](const ShapeRef& ref, const ShapeGeometry& shape) {
    // The image still has the shape at its old place, so the input has to let go of the move.
    if (!move(ref, shape)) _input->cancel();
  };
  _update_actions();
}

bool MeasureTools::_picture_fits_canvas() const {
  const ImageCanvas& canvas = *_app._canvas;
  if (!canvas.image() || canvas.get_pan() != std::pair{0, 0}) return false;
  const QSize picture = canvas.image()->size();
  // An empty picture would make the divisions below divide by zero.
  if (picture.isEmpty() || canvas.width() <= 1 || canvas.height() <= 1) return false;
  // The tighter side decides: a 640 x 480 picture on an 800 x 500 canvas gives min(1.25, 1.04), so
  // the height sets the zoom.
  const double fit = std::min(static_cast<double>(canvas.width()) / picture.width(),
                              static_cast<double>(canvas.height()) / picture.height());
  return std::abs(canvas.get_zoom() - fit) < 1e-9;
}

void MeasureTools::_show_plots(bool shown) {
  if (shown == !_plots->isHidden()) return;
  // The dock takes room from the canvas: a picture fitted to it stays fitted.
  _refit_on_resize = _picture_fits_canvas();
  // The fit has to be judged before this line, since showing or hiding the dock changes the canvas
  // size.
  _plots->setVisible(shown);
}

bool MeasureTools::eventFilter(QObject* watched, QEvent* event) {
  // Compared by pointer only: resize events also arrive while the window is
  // being destroyed, when its members must not be touched.
  if (watched == _watched_canvas && event->type() == QEvent::Resize && _refit_on_resize) {
    // Cleared first, so one toggle leads to one refit. The zero timer puts the refit off until
    // this resize has been handled and the canvas works with its new size.
    _refit_on_resize = false;
    QTimer::singleShot(0, this, [this] { _app._zoom_fit(); });
  }
  return QObject::eventFilter(watched, event);
}

void MeasureTools::_report(const std::exception& error) {
  QMessageBox::critical(&_app, ui_text("error.sdk_error"), QString::fromStdString(error.what()));
}

// Gives the new shape's reference, or none when no image is open or the engine refused; in both
// cases the selection stays as it was.
std::optional<ShapeRef> MeasureTools::add(const ShapeGeometry& shape) {
  if (!_app._thermal_image) return std::nullopt;
  ShapeRef ref;
  try {
    ref = _app._thermal_image.edit([&](flir_sdk::ThermalImage& image) { return add_shape(image, shape); });
  } catch (const std::exception& error) {
    _report(error);
    return std::nullopt;
  }
  // Set before the list is refreshed, so that measurements_shown() finds the new shape there and
  // marks its row.
  _selection = ref;
  _editing = true;
  _app._update_measurements(unit_suffix(_app._current_unit));
  _editing = false;
  return ref;
}

bool MeasureTools::move(const ShapeRef& ref, const ShapeGeometry& shape) {
  if (!_app._thermal_image) return false;
  try {
    _app._thermal_image.edit([&](flir_sdk::ThermalImage& image) { move_shape(image, ref, shape); });
  } catch (const std::exception& error) {
    _report(error);
    return false;
  }
  _editing = true;
  _app._update_measurements(unit_suffix(_app._current_unit));
  _editing = false;
  return true;
}

bool MeasureTools::delete_selected() {
  if (!_app._thermal_image || !_selection) return false;
  const ShapeRef ref = *_selection;
  // A move in progress must not go on with a shape that is about to disappear.
  _input->cancel();
  bool removed = false;
  try {
    removed =
        _app._thermal_image.edit([&](flir_sdk::ThermalImage& image) { return remove_shape(image, ref); });
  } catch (const std::exception& error) {
    _report(error);
    return false;
  }
  // The selection is dropped and the list refreshed even when remove_shape() reports that it
  // removed nothing; only the return value tells the two cases apart.
  _selection.reset();
  _editing = true;
  _app._update_measurements(unit_suffix(_app._current_unit));
  _editing = false;
  return removed;
}

// A reference that is not in the shown list counts as no selection, so later steps can rely on
// finding it.
void MeasureTools::select(std::optional<ShapeRef> ref) {
  if (ref && !find_shape(_app._canvas->measurements(), *ref)) ref.reset();
  _selection = std::move(ref);
  _overlay->set_selection(_selection);
  _select_table_row();
  _update_actions();
  refresh_profile();
}

void MeasureTools::escape() {
  if (_input->busy()) {
    _input->cancel();
  } else if (_selection) {
    select(std::nullopt);
  } else {
    _toolbar->set_tool(std::nullopt);
  }
  // Dropping the selection or the tool has already updated the actions; this call is for the
  // cancelled drawing.
  _update_actions();
}

void MeasureTools::measurements_shown() {
  _connect_table();
  // The shape may be gone from the new list, for instance after another image was opened.
  if (_selection && !find_shape(_app._canvas->measurements(), *_selection)) _selection.reset();
  _overlay->set_selection(_selection);
  _select_table_row();
  _update_actions();
  if (_editing) {
    refresh_profile();
  } else {
    refresh_plots();
  }
}

void MeasureTools::image_closed() {
  _input->cancel();
  _selection.reset();
  _overlay->set_selection(std::nullopt);
  _update_actions();
}

void MeasureTools::retranslate() {
  _toolbar->retranslate();
  _plots->retranslate();
  // The headings and axis texts are set along with the data, so new texts need a refresh. A hidden
  // dock is skipped and gets them when it is next shown.
  refresh_plots();
}

void MeasureTools::_update_actions() {
  _toolbar->delete_action()->setEnabled(_selection.has_value() && is_removable(_selection->mtype) &&
                                        _app._thermal_image.has_value());
  // Escape is only taken while it has something to cancel.
  _toolbar->escape_action()->setEnabled(_input->busy() || _selection.has_value() ||
                                        _toolbar->tool().has_value());
}

void MeasureTools::_connect_table() {
  QTableWidget* table = _app._meas_table;
  // One connection per table: a table already known is left alone, while a new one is connected.
  // _table turns null by itself when its table is deleted.
  if (!table || table == _table) return;
  _table = table;
  connect(table, &QTableWidget::itemSelectionChanged, this, [this] { _on_table_selection(); });
}

void MeasureTools::_on_table_selection() {
  // Row changes made by _select_table_row() end here; otherwise select() and the table would keep
  // calling each other.
  if (_syncing_table || !_table) return;
  const auto rows = _table->selectionModel()->selectedRows();
  const auto& measurements = _app._canvas->measurements();
  // An emptied table selection leaves the current shape selected.
  if (rows.isEmpty()) return;
  const int row = rows.first().row();
  // Table rows and measurements share one order, so the row is the index; the check covers a table
  // and list of different length.
  if (row < 0 || static_cast<size_t>(row) >= measurements.size()) return;
  select(ShapeRef{measurements[static_cast<size_t>(row)].mtype, measurements[static_cast<size_t>(row)].mid});
}

void MeasureTools::_select_table_row() {
  if (!_table) return;
  _syncing_table = true;
  const auto index = _selection ? find_shape(_app._canvas->measurements(), *_selection) : std::nullopt;
  if (index && static_cast<int>(*index) < _table->rowCount()) {
    _table->selectRow(static_cast<int>(*index));
  } else {
    _table->clearSelection();
  }
  _syncing_table = false;
}

void MeasureTools::refresh_plots() {
  if (_plots->isHidden()) return;
  refresh_profile();
  HistogramPlot* plot = _plots->histogram();
  if (!_app._thermal_image) {
    plot->show_message(ui_text("tools.histogram_none"));
    _plots->histogram_heading()->setText(ui_text("tools.histogram"));
    return;
  }
  const QString suffix = unit_suffix(_app._current_unit);
  try {
    plot->set_histogram(temperature_histogram(_app._thermal_image.temperatures()->values(), kHistogramBands),
                        suffix, ui_text("tools.share"));
    std::vector<IsothermBand> isotherms;
    // Isotherms for which isotherm_band() gives no band in the current unit are left out.
    for (const flir_sdk::IsothermData& isotherm : _app._thermal_image.state()->isotherms)
      if (const auto band = isotherm_band(isotherm, _app._current_unit)) isotherms.push_back(*band);
    plot->set_isotherms(std::move(isotherms));
    // Comes last, because show_span() also writes the heading with the range.
    const auto [low, high] = _app._thermal_image->get_scale_range();
    show_span(low, high);
  } catch (const flir_sdk::FLIRSDKError&) {
    plot->show_message(ui_text("tools.histogram_none"));
    _plots->histogram_heading()->setText(ui_text("tools.histogram"));
  }
}

void MeasureTools::show_span(double low, double high) {
  // Written as !(low < high) so that a NaN is turned away as well as an empty or reversed span;
  // low >= high would let NaN through.
  if (_plots->isHidden() || !_app._thermal_image || !(low < high)) return;
  _plots->histogram()->set_span(std::pair{low, high});
  const QString suffix = unit_suffix(_app._current_unit);
  _plots->histogram_heading()->setText(
      ui_text("tools.histogram_span", {{"low", panel_temperature(low, suffix).toStdString()},
                                       {"high", panel_temperature(high, suffix).toStdString()}}));
}

void MeasureTools::refresh_profile() {
  if (_plots->isHidden()) return;
  ProfilePlot* plot = _plots->profile();
  const auto& measurements = _app._canvas->measurements();
  const auto index = _selection ? find_shape(measurements, *_selection) : std::nullopt;
  const auto shape = index ? geometry_of(measurements[*index]) : std::nullopt;
  // A profile needs a line between at least two points. Past this check index is set too, as shape
  // comes from it, so the heading below may use it.
  if (!_app._thermal_image || !shape || shape->points.size() < 2) {
    plot->show_message(ui_text("tools.profile_none"));
    _plots->profile_heading()->setText(ui_text("tools.profile"));
    return;
  }
  try {
    plot->set_profile(line_profile(*_app._thermal_image.temperatures(), shape->points),
                      unit_suffix(_app._current_unit), ui_text("tools.distance"));
  } catch (const flir_sdk::FLIRSDKError&) {
    plot->show_message(ui_text("tools.profile_none"));
  }
  // Also runs after a failed profile, so the heading still names the selected shape above the
  // message.
  _plots->profile_heading()->setText(ui_text(
      "tools.profile_of", {{"label", measurement_display_label(measurements[*index]).toStdString()}}));
}

}  // namespace quarn::viewer
