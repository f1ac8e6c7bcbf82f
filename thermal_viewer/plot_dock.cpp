/*
 * Assembles the dock from two columns of equal stretch, each a heading above a plot. The plots are
 * created without a parent and adopted by their column, so Qt's parent chain deletes them with the
 * dock. The headings start without text; the dock itself writes only its window title.
 */
#include "plot_dock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "histogram_plot.h"
#include "profile_plot.h"
#include "theme.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

// Hands the new label back through `heading`, which is how the constructor fills its heading
// members. The plot has the stretch, so extra height goes to it.
QWidget* plot_column(QWidget* parent, QLabel*& heading, QWidget* plot) {
  auto* column = new QWidget(parent);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  heading = new QLabel(column);
  heading->setStyleSheet(
      QStringLiteral("color: %1; font-size: 11px; font-weight: bold;").arg(color("fg_accent")));
  heading->setTextFormat(Qt::PlainText);
  // Long headings (a label, a span) are cut rather than widening the window.
  heading->setMinimumWidth(1);
  layout->addWidget(heading);
  plot->setParent(column);
  layout->addWidget(plot, 1);
  return column;
}

}  // namespace

PlotDock::PlotDock(QWidget* parent) : QDockWidget(parent) {
  // QMainWindow's saveState and restoreState recognise a dock by its object name, so changing it
  // would lose a saved position.
  setObjectName(QStringLiteral("plotDock"));
  setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
  // Without the floatable feature the user cannot detach the dock into a window of its own.
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  setStyleSheet(QStringLiteral("QDockWidget { color: %1; font-size: 11px; }"
                               "QDockWidget::title { background-color: %2; padding: 3px 8px; }")
                    .arg(color("fg_secondary"), color("bg_dark")));

  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("plotDockBody"));
  body->setStyleSheet(QStringLiteral("#plotDockBody { background-color: %1; }").arg(color("bg_panel")));
  auto* layout = new QHBoxLayout(body);
  layout->setContentsMargins(8, 4, 8, 6);
  layout->setSpacing(10);
  _profile = new ProfilePlot();
  _histogram = new HistogramPlot();
  layout->addWidget(plot_column(body, _profile_heading, _profile), 1);
  layout->addWidget(plot_column(body, _histogram_heading, _histogram), 1);
  body->setMinimumHeight(130);
  setWidget(body);
  retranslate();
}

void PlotDock::retranslate() {
  setWindowTitle(ui_text("tools.plots"));
}

}  // namespace quarn::viewer
