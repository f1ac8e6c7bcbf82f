/*
 * Supplies what a plot is drawn with: round tick values, a linear mapping from data to pixels, and
 * the painted frame. draw_plot_frame chooses the vertical ticks first, because their widest label
 * decides how far the plot area is inset. It then places grid lines and labels through the
 * PlotFrame it returns, so data mapped with that frame lines up with the grid. The font and pen
 * set here stay on the painter for the caller.
 */
#include "plot_axes.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "theme.h"

namespace quarn::viewer {

namespace {

// Rounds the raw step up to 1, 2, 5 or 10 times a power of ten, which keeps the tick count near
// the target. A span of 7 with target 4 gives 1.75 and so a step of 2; a span of 23 gives 5.75 and
// so 10.
double nice_step(double span, int target) {
  const double raw = span / std::max(1, target);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * magnitude >= raw) return factor * magnitude;
  }
  return 10.0 * magnitude;
}

QFont plot_font() {
  QFont font = QFont(QStringLiteral("Helvetica Neue"));
  font.setPixelSize(10);
  return font;
}

}  // namespace

std::vector<double> nice_ticks(double low, double high, int target) {
  std::vector<double> ticks;
  if (!std::isfinite(low) || !std::isfinite(high) || high <= low) return ticks;
  // For 18.2 to 31.7 with target 4 the step is 5; counting starts at n = ceil(3.64) = 4 and gives
  // 20, 25 and 30. The small tolerances below keep a limit that is itself a tick from being lost
  // to rounding.
  const double step = nice_step(high - low, target);
  // Steps too fine for the values' precision give no ticks (and no endless loop).
  constexpr double kMaxSteps = 1e12;
  // Written as a negation so that a NaN step is rejected too.
  if (!(step > 0.0) || std::abs(low / step) > kMaxSteps || std::abs(high / step) > kMaxSteps) return ticks;
  // Counted in steps from zero, so ticks land on round values.
  for (double n = std::ceil(low / step - 1e-9); n * step <= high + step * 1e-9 && ticks.size() < 1000;
       n += 1.0) {
    // ceil turns a value such as -0.4 into negative zero, which could be labelled "-0".
    ticks.push_back(std::abs(n) < 1e-12 ? 0.0 : n * step);
  }
  return ticks;
}

int tick_decimals(double step) {
  if (!(step > 0.0) || step >= 1.0) return 0;
  // A step of 0.5 gives 0.301, rounded up to 1 decimal; 0.05 gives 1.301 and so 2. The 1e-9 keeps
  // a step of 0.01 at 2 decimals if its logarithm comes out a hair too high.
  return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
}

// Values beyond the axis are not clamped and map outside the area, so clipping is left to the
// caller.
double PlotFrame::map_x(double value) const {
  const double span = x.high - x.low;
  if (span <= 0.0) return area.left();
  return area.left() + (value - x.low) / span * area.width();
}

// Widget y grows downwards, so the low end sits on the bottom edge and larger values are
// subtracted from it. An empty span puts everything on that edge instead of dividing by zero.
double PlotFrame::map_y(double value) const {
  const double span = y.high - y.low;
  if (span <= 0.0) return area.bottom();
  return area.bottom() - (value - y.low) / span * area.height();
}

PlotFrame draw_plot_frame(QPainter& painter, const QRect& bounds, const AxisSpec& x, const AxisSpec& y) {
  painter.fillRect(bounds, qcolor("bg_widget"));
  const QFont font = plot_font();
  const QFontMetrics metrics(font);
  painter.setFont(font);

  // Aims at one tick per 36 pixels of height: 180 pixels ask for 5.
  const std::vector<double> y_ticks = nice_ticks(y.low, y.high, std::max(2, bounds.height() / 36));
  int label_width = 0;
  for (const double tick : y_ticks)
    label_width = std::max(label_width, metrics.horizontalAdvance(y.label(tick)));
  const int title_height = metrics.height();
  // The y title is drawn rotated, so it takes up its text height here, not its width.
  const int left = bounds.left() + label_width + 8 + (y.title.isEmpty() ? 0 : title_height + 2);
  const int bottom = bounds.bottom() - metrics.height() - 6 - (x.title.isEmpty() ? 0 : title_height);
  const QRectF area(QPointF(left, bounds.top() + metrics.height() / 2 + 4),
                    QPointF(bounds.right() - 10, bottom));
  PlotFrame frame{area, x, y};

  const QColor grid = qcolor("border");
  const QColor text = qcolor("fg_secondary");
  for (const double tick : y_ticks) {
    const double at = frame.map_y(tick);
    painter.setPen(QPen(grid, 1, Qt::DotLine));
    painter.drawLine(QPointF(area.left(), at), QPointF(area.right(), at));
    painter.setPen(text);
    const QString label = y.label(tick);
    painter.drawText(
        QPointF(area.left() - 5 - metrics.horizontalAdvance(label), at + metrics.ascent() / 2.0 - 1), label);
  }
  const int x_target = std::max(2, static_cast<int>(area.width()) / 70);
  for (const double tick : nice_ticks(x.low, x.high, x_target)) {
    const double at = frame.map_x(tick);
    painter.setPen(QPen(grid, 1, Qt::DotLine));
    painter.drawLine(QPointF(at, area.top()), QPointF(at, area.bottom()));
    painter.setPen(text);
    const QString label = x.label(tick);
    painter.drawText(
        QPointF(at - metrics.horizontalAdvance(label) / 2.0, area.bottom() + 3 + metrics.ascent()), label);
  }
  painter.setPen(QPen(qcolor("fg_dim"), 1));
  painter.drawRect(area);

  painter.setPen(qcolor("fg_dim"));
  if (!x.title.isEmpty()) {
    const double width = metrics.horizontalAdvance(x.title);
    painter.drawText(QPointF(area.center().x() - width / 2.0, bounds.bottom() - metrics.descent() - 1),
                     x.title);
  }
  if (!y.title.isEmpty()) {
    // After the quarter turn the text runs upwards, and starting at minus half its width centres
    // it on the area. restore() keeps the turned coordinates away from whatever the caller draws
    // next.
    painter.save();
    painter.translate(bounds.left() + metrics.ascent() + 1, area.center().y());
    painter.rotate(-90);
    painter.drawText(QPointF(-metrics.horizontalAdvance(y.title) / 2.0, 0), y.title);
    painter.restore();
  }
  return frame;
}

void draw_plot_message(QPainter& painter, const QRect& bounds, const QString& message) {
  painter.fillRect(bounds, qcolor("bg_widget"));
  QFont font = plot_font();
  font.setPixelSize(11);
  font.setItalic(true);
  painter.setFont(font);
  painter.setPen(qcolor("fg_dim"));
  painter.drawText(bounds.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, message);
}

}  // namespace quarn::viewer
