// The central area: the canvas column with the span bar beneath the canvas, and
// the side-panel column, side by side in a splitter.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "colour_scale.h"
#include "frame_bar.h"
#include "handler_guard.h"
#include "image_canvas.h"
#include "range_slider.h"
#include "theme.h"
#include "thermal_viewer_app.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

const QString kEmDash = QStringLiteral("\u2014");
constexpr int kPanelWidth = 350;

}  // namespace

void ThermalViewerApp::_build_ui() {
  auto* central = new QWidget(this);
  auto* central_layout = new QHBoxLayout(central);
  central_layout->setContentsMargins(0, 0, 0, 0);
  central_layout->setSpacing(0);
  auto* splitter = new QSplitter(Qt::Horizontal, central);
  central_layout->addWidget(splitter);

  // Canvas column.
  auto* canvas_column = new QWidget(splitter);
  auto* canvas_layout = new QVBoxLayout(canvas_column);
  canvas_layout->setContentsMargins(0, 0, 0, 0);
  canvas_layout->setSpacing(0);
  _canvas = new ImageCanvas(canvas_column);
  _canvas->_on_file_dropped = [this](const QString& path) {
    run_guarded([&] {
      // A dropped file replaces the open image, so unsaved edits are asked about first; Cancel
      // leaves the image as it is.
      if (_changes_may_go()) _open_image(path);
    });
  };
  _canvas->_on_zoom_changed = [this] { run_guarded([&] { _on_zoom_changed(); }); };
  _canvas->_on_resized = [this] { run_guarded([&] { _on_canvas_resized(); }); };
  _canvas->_get_temperature = [this](int x, int y) {
    // These texts are returned unchanged when the lookup ends without a result, so the canvas gets
    // a pair either way.
    std::pair<QString, QString> texts{QStringLiteral("--"), QString()};
    run_guarded([&] { texts = _get_temperature_at_pixel(x, y); });
    return texts;
  };
  // The colour scale sits at the picture's right.
  auto* picture_row = new QHBoxLayout();
  picture_row->setSpacing(0);
  picture_row->addWidget(_canvas, 1);
  _colour_scale = new ColourScale(canvas_column);
  picture_row->addWidget(_colour_scale);
  // Extra height goes to the picture row, as the frame bar and span bar are added without a
  // stretch.
  canvas_layout->addLayout(picture_row, 1);
  // Has to come first: it sets _frame_bar, which the next line puts under the picture.
  _build_frame_bar(canvas_column);
  canvas_layout->addWidget(_frame_bar);

  auto* span_bar = new QWidget(canvas_column);
  // A plain QWidget rule also reaches child widgets, so the labels and check box share the panel
  // background.
  span_bar->setStyleSheet(QStringLiteral("QWidget { background-color: %1; }"
                                         "QLabel, QCheckBox { color: %2; font-size: 11px; }")
                              .arg(color("bg_panel"), color("fg_primary")));
  auto* span_layout = new QHBoxLayout(span_bar);
  span_layout->setContentsMargins(6, 2, 6, 2);
  span_layout->setSpacing(4);
  span_layout->addWidget(new QLabel(ui_text("editor.temp_span") + ":", span_bar));
  _span_auto_check = new QCheckBox(ui_text("editor.auto_span"), span_bar);
  // Checked before toggled is connected below, so building the bar does not run
  // _on_span_auto_toggled().
  _span_auto_check->setChecked(true);
  span_layout->addWidget(_span_auto_check);
  span_layout->addSpacing(4);
  _span_min_label = new QLabel(kEmDash, span_bar);
  _span_min_label->setFixedWidth(56);
  _span_min_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  span_layout->addWidget(_span_min_label);
  _range_slider = new RangeSlider(span_bar);
  _range_slider->setEnabled(false);
  span_layout->addWidget(_range_slider, 1);
  _span_max_label = new QLabel(kEmDash, span_bar);
  _span_max_label->setFixedWidth(52);
  span_layout->addWidget(_span_max_label);
  canvas_layout->addWidget(span_bar);

  connect(_span_auto_check, &QCheckBox::toggled, this,
          guarded([this](bool checked) { _on_span_auto_toggled(checked); }));
  connect(_range_slider, &RangeSlider::range_changed, this,
          guarded([this](int low, int high) { _on_span_slider_changed(low, high); }));

  // Side-panel column.
  _panel_scroll = new QScrollArea(splitter);
  _panel_scroll->setWidgetResizable(true);
  // With a fixed width and no horizontal bar, rows wider than the viewport cannot be scrolled to,
  // so panel content has to fit kPanelWidth less the vertical scroll bar.
  _panel_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _panel_scroll->setFixedWidth(kPanelWidth);
  _panel_scroll->setStyleSheet(
      QStringLiteral("QScrollArea { background-color: %1; border: none; }").arg(color("bg_panel")));
  _panel_inner = new QWidget();
  // The #panelInner rule below matches this name, which keeps the background off the child
  // widgets; changing one without the other loses the colour.
  _panel_inner->setObjectName(QStringLiteral("panelInner"));
  _panel_inner->setStyleSheet(QStringLiteral("#panelInner { background-color: %1; }").arg(color("bg_panel")));
  _panel_layout = new QVBoxLayout(_panel_inner);
  _panel_layout->setContentsMargins(0, 0, 0, 0);
  _panel_layout->setSpacing(0);
  _build_side_panel();
  // Qt wants the layout in place before setWidget(), which also takes ownership of the parentless
  // _panel_inner.
  _panel_scroll->setWidget(_panel_inner);

  // Both columns are already children of the splitter; adding them in this order fixes the indexes
  // used below, 0 for the canvas and 1 for the panel.
  splitter->addWidget(canvas_column);
  splitter->addWidget(_panel_scroll);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  // Takes ownership of the new area and deletes an earlier one; by then the widget pointers set
  // above already name the new widgets.
  setCentralWidget(central);
}

}  // namespace quarn::viewer
