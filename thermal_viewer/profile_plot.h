// The temperature profile along a measurement line, drawn with QPainter.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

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

  QSize minimumSizeHint() const override { return {220, 120}; }
  QSize sizeHint() const override { return {420, 180}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ProfileSample> _samples;
  QString _unit_suffix;
  QString _distance_title;
  QString _message;
};

}  // namespace quarn::viewer
