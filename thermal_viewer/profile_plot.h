// The temperature profile along a measurement line, drawn with QPainter.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "plot_axes.h"
#include "temperature_profile.h"

namespace quarn::viewer {

class ProfilePlot : public QWidget {
  Q_OBJECT

 public:
  explicit ProfilePlot(QWidget* parent = nullptr);

  // Temperatures in the unit whose suffix is given; the distance axis and
  // the temperature axis are titled with the texts given.
  void set_profile(std::vector<ProfileSample> samples, const QString& unit_suffix,
                   const QString& distance_title);
  // No profile: the message is shown instead.
  void show_message(const QString& message);

  const std::vector<ProfileSample>& samples() const { return _samples; }
  const QString& unit_suffix() const { return _unit_suffix; }
  const QString& message() const { return _message; }
  // The sample the pointer is over, or none.
  std::optional<size_t> hovered() const { return _hovered; }
  // The sample nearest to widget column `x`, or none off the plot or without samples.
  std::optional<size_t> sample_at(double x) const;

  QSize minimumSizeHint() const override { return {220, 120}; }
  QSize sizeHint() const override { return {420, 180}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void _draw_hover(QPainter& painter, const PlotFrame& frame, const ProfileSample& sample);

  std::vector<ProfileSample> _samples;
  QString _unit_suffix;
  QString _distance_title;
  QString _message;
  std::optional<size_t> _hovered;
  QRectF _plot_area;  // where the last paint put the data
};

}  // namespace quarn::viewer
