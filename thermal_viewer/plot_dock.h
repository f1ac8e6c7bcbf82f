// The dock under the picture that holds the two plots side by side: the
// temperature profile of the selected line and the image's histogram.
#pragma once

#include <QDockWidget>

class QLabel;

namespace quarn::viewer {

class HistogramPlot;
class ProfilePlot;

class PlotDock : public QDockWidget {
  Q_OBJECT

 public:
  explicit PlotDock(QWidget* parent = nullptr);

  ProfilePlot* profile() const { return _profile; }
  HistogramPlot* histogram() const { return _histogram; }
  // The headings above the plots; they carry what the plot shows.
  QLabel* profile_heading() const { return _profile_heading; }
  QLabel* histogram_heading() const { return _histogram_heading; }

  void retranslate();

 private:
  ProfilePlot* _profile = nullptr;
  HistogramPlot* _histogram = nullptr;
  QLabel* _profile_heading = nullptr;
  QLabel* _histogram_heading = nullptr;
};

}  // namespace quarn::viewer
