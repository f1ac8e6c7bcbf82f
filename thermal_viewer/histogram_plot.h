// The image's temperature histogram with the colour span marked, drawn with
// QPainter.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

#include "temperature_histogram.h"

namespace quarn::viewer {

class HistogramPlot : public QWidget {
  Q_OBJECT

 public:
  explicit HistogramPlot(QWidget* parent = nullptr);

  // Temperatures in the unit whose suffix is given; the share axis is titled
  // with `share_title`.
  void set_histogram(TemperatureHistogram histogram, const QString& unit_suffix, const QString& share_title);
  // The colour span (same unit), shaded over the bands; none: not shown.
  void set_span(std::optional<std::pair<double, double>> span);
  void show_message(const QString& message);

  const TemperatureHistogram& histogram() const { return _histogram; }
  const std::optional<std::pair<double, double>>& span() const { return _span; }
  const QString& unit_suffix() const { return _unit_suffix; }
  const QString& message() const { return _message; }

  QSize minimumSizeHint() const override { return {220, 120}; }
  QSize sizeHint() const override { return {420, 180}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TemperatureHistogram _histogram;
  std::optional<std::pair<double, double>> _span;
  QString _unit_suffix;
  QString _share_title;
  QString _message;
};

}  // namespace quarn::viewer
