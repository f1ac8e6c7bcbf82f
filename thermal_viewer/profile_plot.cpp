#include "profile_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "plot_axes.h"
#include "theme.h"
#include "viewer_tables.h"

namespace quarn::viewer {

ProfilePlot::ProfilePlot(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ProfilePlot::set_profile(std::vector<ProfileSample> samples, const QString& unit_suffix,
                              const QString& distance_title) {
  _samples = std::move(samples);
  _unit_suffix = unit_suffix;
  _distance_title = distance_title;
  _message.clear();
  update();
}

void ProfilePlot::show_message(const QString& message) {
  _samples.clear();
  _message = message;
  update();
}

void ProfilePlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  double low = INFINITY;
  double high = -INFINITY;
  for (const auto& sample : _samples) {
    if (!std::isfinite(sample.value)) continue;
    low = std::min(low, sample.value);
    high = std::max(high, sample.value);
  }
  if (_samples.size() < 2 || low > high) {
    draw_plot_message(painter, rect(), _message);
    return;
  }
  // A little room above and below; a flat line gets half a degree each way.
  const double margin = high - low < 0.1 ? 0.5 : (high - low) * 0.08;
  const QString suffix = _unit_suffix;
  const AxisSpec x{0.0, std::max(1.0, _samples.back().distance), _distance_title,
                   [](double value) { return format_fixed(value, 0); }};
  const int decimals = tick_decimals((high - low + 2 * margin) / 4);
  const AxisSpec y{low - margin, high + margin, suffix.trimmed(),
                   [decimals](double value) { return format_fixed(value, decimals); }};
  const PlotFrame frame = draw_plot_frame(painter, rect(), x, y);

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
  painter.setClipRect(frame.area.adjusted(-1, -1, 1, 1));
  painter.setPen(QPen(qcolor("fg_accent"), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
}

}  // namespace quarn::viewer
