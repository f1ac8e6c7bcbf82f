// What the viewer's plots share: tick values, the mapping from data to the
// plot area, and the frame with its grid and labels, in the theme's colours.
#pragma once

#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace quarn::viewer {

// Steps of 1, 2 or 5 times a power of ten covering [low, high] with at most
// about `target` ticks, in ascending order; all of them lie within the range.
std::vector<double> nice_ticks(double low, double high, int target);

// Decimals that tell ticks `step` apart (0 for steps of 1 and more).
int tick_decimals(double step);

struct AxisSpec {
  double low = 0.0;
  double high = 1.0;
  QString title;  // beside the axis; empty: none
  std::function<QString(double)> label;
};

// Data coordinates to widget pixels inside `area`.
struct PlotFrame {
  QRectF area;
  AxisSpec x;
  AxisSpec y;

  double map_x(double value) const;
  double map_y(double value) const;
  QPointF map(double x_value, double y_value) const { return {map_x(x_value), map_y(y_value)}; }
};

// Fills `bounds` with the plot background, draws grid lines, tick labels and
// axis titles, and returns where the data goes.
PlotFrame draw_plot_frame(QPainter& painter, const QRect& bounds, const AxisSpec& x, const AxisSpec& y);

// A centred line of dim text: what a plot shows when it has nothing to plot.
void draw_plot_message(QPainter& painter, const QRect& bounds, const QString& message);

}  // namespace quarn::viewer
