/*
 * Draws temperature against distance along a line and marks the sample under the mouse.
 * set_profile and show_message replace the content and request a repaint; paintEvent lays out the
 * plot and stores its area, which sample_at then uses to turn a mouse position into an index.
 * Hovering therefore finds nothing until a profile has been painted. Samples must come in
 * ascending distance, since the last one sets the axis length and the hover search is binary.
 */
#include "profile_plot.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "plot_axes.h"
#include "side_panel_format.h"
#include "theme.h"
#include "viewer_tables.h"

namespace quarn::viewer {

ProfilePlot::ProfilePlot(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Without tracking, Qt sends move events only while a button is held down.
  setMouseTracking(true);
}

void ProfilePlot::set_profile(std::vector<ProfileSample> samples, const QString& unit_suffix,
                              const QString& distance_title) {
  _samples = std::move(samples);
  // The old index refers to the samples just replaced.
  _hovered.reset();
  _unit_suffix = unit_suffix;
  _distance_title = distance_title;
  _message.clear();
  update();
}

void ProfilePlot::show_message(const QString& message) {
  _samples.clear();
  _hovered.reset();
  _message = message;
  update();
}

void ProfilePlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Starting from the infinities, low stays above high when no sample is finite, so the test below
  // also catches that case.
  double low = INFINITY;
  double high = -INFINITY;
  for (const auto& sample : _samples) {
    if (!std::isfinite(sample.value)) continue;
    low = std::min(low, sample.value);
    high = std::max(high, sample.value);
  }
  if (_samples.size() < 2 || low > high) {
    // An empty area makes sample_at return nothing while a message is shown.
    _plot_area = QRectF();
    draw_plot_message(painter, rect(), _message);
    return;
  }
  // A little room above and below; a flat line gets half a degree each way.
  const double margin = high - low < 0.1 ? 0.5 : (high - low) * 0.08;
  const QString suffix = _unit_suffix;
  const AxisSpec x{0.0, std::max(1.0, _samples.back().distance), _distance_title,
                   [](double value) { return format_fixed(value, 0); }};
  // Takes a quarter of the padded range as the likely tick step. For 20 to 30 the range is 11.6
  // and the step 2.9, so no decimals; a flat line has a range of 1, a step of 0.25 and one
  // decimal.
  const int decimals = tick_decimals((high - low + 2 * margin) / 4);
  const AxisSpec y{low - margin, high + margin, suffix.trimmed(),
                   [decimals](double value) { return format_fixed(value, decimals); }};
  const PlotFrame frame = draw_plot_frame(painter, rect(), x, y);
  _plot_area = frame.area;

  QPainterPath path;
  bool drawing = false;
  for (const auto& sample : _samples) {
    if (!std::isfinite(sample.value)) {
      drawing = false;  // a pixel without a temperature breaks the line
      continue;
    }
    const QPointF at = frame.map(sample.distance, sample.value);
    if (drawing) {
      path.lineTo(at);
    } else {
      path.moveTo(at);
      drawing = true;
    }
  }
  // The extra pixel keeps the width of the pen from being cut off at the edges.
  painter.setClipRect(frame.area.adjusted(-1, -1, 1, 1));
  painter.setPen(QPen(qcolor("fg_accent"), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  painter.setClipping(false);
  if (_hovered && *_hovered < _samples.size()) _draw_hover(painter, frame, _samples[*_hovered]);
}

void ProfilePlot::_draw_hover(QPainter& painter, const PlotFrame& frame, const ProfileSample& sample) {
  const double at = frame.map_x(sample.distance);
  painter.setPen(QPen(qcolor("fg_dim"), 1, Qt::DashLine));
  painter.drawLine(QPointF(at, frame.area.top()), QPointF(at, frame.area.bottom()));
  // A sample without a temperature gets the vertical line alone, as there is no height for the dot
  // and no value to print.
  if (!std::isfinite(sample.value)) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(qcolor("fg_accent"));
  painter.drawEllipse(frame.map(sample.distance, sample.value), 3.0, 3.0);
  // "28.4°C  (212, 97)": the temperature and the pixel it was read from.
  const QString text = panel_temperature(sample.value, _unit_suffix) +
                       QStringLiteral("  (%1, %2)").arg(sample.pixel.x()).arg(sample.pixel.y());
  const QFontMetrics metrics(painter.font());
  const double width = metrics.horizontalAdvance(text) + 8;
  // The box sits 6 pixels right of the line and is pushed left where it would cross the right
  // edge. If the text is wider than the area, the left edge wins.
  const double left = std::min(at + 6, frame.area.right() - width);
  const QRectF box(std::max(frame.area.left(), left), frame.area.top() + 2, width, metrics.height() + 2);
  painter.setBrush(QColor(0, 0, 0, 180));
  painter.drawRoundedRect(box, 3, 3);
  painter.setPen(Qt::white);
  painter.drawText(box, Qt::AlignCenter, text);
}

std::optional<size_t> ProfilePlot::sample_at(double x) const {
  if (_samples.size() < 2 || _plot_area.isEmpty() || x < _plot_area.left() || x > _plot_area.right()) {
    return std::nullopt;
  }
  // Must equal the axis length used in paintEvent, or the marker would drift away from the
  // pointer.
  const double last = std::max(1.0, _samples.back().distance);
  const double distance = (x - _plot_area.left()) / _plot_area.width() * last;
  // Finds the first sample at or beyond the distance, then steps back if the one before is
  // strictly nearer. With samples at 0, 1.4 and 2.8 and a distance of 2.0 it finds 2.8, but 0.6 is
  // less than 0.8, so 1.4 is chosen.
  const auto nearer = std::lower_bound(_samples.begin(), _samples.end(), distance,
                                       [](const ProfileSample& s, double d) { return s.distance < d; });
  size_t index = static_cast<size_t>(nearer - _samples.begin());
  // The search can run past the end when the last sample lies short of the axis, which is at least
  // 1 long; the last sample is then used.
  if (index == _samples.size() ||
      (index > 0 && distance - _samples[index - 1].distance < _samples[index].distance - distance)) {
    --index;
  }
  return index;
}

void ProfilePlot::mouseMoveEvent(QMouseEvent* event) {
  const auto sample = sample_at(event->position().x());
  // Many mouse positions fall on the same sample, so a repaint is requested only when the sample
  // changes.
  if (sample != _hovered) {
    _hovered = sample;
    update();
  }
  QWidget::mouseMoveEvent(event);
}

void ProfilePlot::leaveEvent(QEvent* event) {
  // Otherwise the last marker would remain after the pointer has left.
  _hovered.reset();
  update();
  QWidget::leaveEvent(event);
}

}  // namespace quarn::viewer
