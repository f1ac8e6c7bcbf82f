/*
 * Draws the image's temperatures as bars whose height is the percentage of the total in each band.
 * The setters only store what they are given and call update(); all drawing happens later in
 * paintEvent, which reads that stored state, so they can be called in any order. Bars, isotherms
 * and span share one x axis and therefore have to be in the same unit. A histogram and a message
 * replace each other, while the span and the isotherms outlive both.
 */
#include "histogram_plot.h"

#include <QPainter>
#include <algorithm>

#include "plot_axes.h"
#include "theme.h"
#include "viewer_tables.h"

namespace quarn::viewer {

HistogramPlot::HistogramPlot(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void HistogramPlot::set_histogram(TemperatureHistogram histogram, const QString& unit_suffix,
                                  const QString& share_title) {
  _histogram = std::move(histogram);
  _unit_suffix = unit_suffix;
  _share_title = share_title;
  _message.clear();
  update();
}

void HistogramPlot::set_span(std::optional<std::pair<double, double>> span) {
  _span = span;
  update();
}

void HistogramPlot::set_isotherms(std::vector<IsothermBand> isotherms) {
  _isotherms = std::move(isotherms);
  update();
}

// Emptying the histogram is what makes paintEvent take its message branch; set_histogram clears
// the message again.
void HistogramPlot::show_message(const QString& message) {
  _histogram = {};
  _message = message;
  update();
}

void HistogramPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // This test also protects the code below: max_element needs at least one band, and the shares
  // divide by the total.
  if (_histogram.counts.empty() || _histogram.total == 0) {
    draw_plot_message(painter, rect(), _message);
    return;
  }
  const size_t largest = *std::max_element(_histogram.counts.begin(), _histogram.counts.end());
  const double top_share = 100.0 * static_cast<double>(largest) / static_cast<double>(_histogram.total);
  const int x_decimals = tick_decimals((_histogram.high - _histogram.low) / 4);
  const AxisSpec x{_histogram.low, _histogram.high, _unit_suffix.trimmed(),
                   [x_decimals](double value) { return format_fixed(value, x_decimals); }};
  const int y_decimals = tick_decimals(top_share / 4);
  // The share axis ends 8 % above the tallest bar: a top share of 25 gives an axis up to 27.
  const AxisSpec y{0.0, top_share * 1.08, _share_title,
                   [y_decimals](double value) { return format_fixed(value, y_decimals); }};
  const PlotFrame frame = draw_plot_frame(painter, rect(), x, y);
  // The clip also cuts a last bar that its minimum width would push past the right edge.
  painter.setClipRect(frame.area);

  const double band = _histogram.band_width();
  painter.setPen(Qt::NoPen);
  painter.setBrush(qcolor("fg_secondary"));
  for (size_t i = 0; i < _histogram.counts.size(); ++i) {
    if (_histogram.counts[i] == 0) continue;
    const double share =
        100.0 * static_cast<double>(_histogram.counts[i]) / static_cast<double>(_histogram.total);
    const double left = frame.map_x(_histogram.low + band * static_cast<double>(i));
    const double right = frame.map_x(_histogram.low + band * static_cast<double>(i + 1));
    // The middle of the band decides the colour. With low 20 and a band of 0.5, bar 3 spans 21.5
    // to 22.0 and is tested at 21.75, so an isotherm that reaches only the band's edge does not
    // colour it.
    const double middle = _histogram.low + band * (static_cast<double>(i) + 0.5);
    QColor fill = qcolor("fg_secondary");
    for (const IsothermBand& isotherm : _isotherms)
      if (isotherm.contains(middle)) fill = isotherm.color;
    painter.setBrush(fill);
    // A bar is at least one pixel wide, so occupied bands stay visible when there are more bands
    // than pixels.
    painter.drawRect(
        QRectF(QPointF(left, frame.map_y(share)), QPointF(std::max(left + 1.0, right), frame.area.bottom())));
  }

  if (!_span) return;
  // The span shaded, its ends drawn as lines; ends off the data sit at the edge.
  const double low = std::clamp(frame.map_x(_span->first), frame.area.left(), frame.area.right());
  const double high = std::clamp(frame.map_x(_span->second), frame.area.left(), frame.area.right());
  // Painted after the bars, so the shade has to be translucent (45 of 255) to leave them readable.
  QColor shade = qcolor("fg_accent");
  shade.setAlpha(45);
  painter.fillRect(QRectF(QPointF(low, frame.area.top()), QPointF(high, frame.area.bottom())), shade);
  painter.setPen(QPen(qcolor("fg_accent"), 1.5));
  painter.drawLine(QPointF(low, frame.area.top()), QPointF(low, frame.area.bottom()));
  painter.drawLine(QPointF(high, frame.area.top()), QPointF(high, frame.area.bottom()));
}

}  // namespace quarn::viewer
