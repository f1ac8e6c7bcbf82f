// The image's temperature histogram with the colour span marked, drawn with
// QPainter.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "isotherm_band.h"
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
  // The isotherms (same unit): a bar whose temperatures one paints takes its
  // colour, as its pixels do in the picture (the last isotherm wins).
  void set_isotherms(std::vector<IsothermBand> isotherms);
  const std::vector<IsothermBand>& isotherms() const { return _isotherms; }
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
  std::vector<IsothermBand> _isotherms;
  QString _unit_suffix;
  QString _share_title;
  QString _message;
};

}  // namespace quarn::viewer
