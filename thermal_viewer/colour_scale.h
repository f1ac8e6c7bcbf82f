// The vertical colour scale beside the picture: the palette from the coldest
// colour at the bottom to the hottest at the top, the span's ends in the
// current unit, and round-numbered ticks between them. The same painting
// serves the widget and the exported report picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "flir_sdk/enums.h"
#include "isotherm_band.h"

class QPainter;

namespace quarn::viewer {

struct ColourScaleState {
  std::vector<QColor> colors;  // the palette, coldest first
  double low = 0.0;            // span ends, in `unit`
  double high = 0.0;
  flir_sdk::TemperatureUnit unit = flir_sdk::TemperatureUnit::CELSIUS;
  // Where the picture's colours put the temperatures low + i * (high - low) /
  // (size - 1), 0 = the palette's cold end: labels sit at their colour also
  // where the colours are not linear in temperature. Empty: linear.
  std::vector<double> positions;
  std::vector<IsothermBand> bands;  // in `unit`, painted over the bar

  // Something to draw: a palette and a span that is not empty.
  bool drawable() const { return !colors.empty() && low < high; }
};

struct ScaleTick {
  double value = 0.0;
  QString text;  // the number alone; the ends carry the unit
};

// Round values (steps of 1, 2 or 5 times a power of ten) strictly between
// `low` and `high`, at most `max_ticks` of them, each written with as many
// decimals as the step needs.
std::vector<ScaleTick> scale_ticks(double low, double high, int max_ticks);

// How many temperatures across the span `positions` samples: the colours'
// curve is smooth enough that the scale is then right to well under a pixel.
inline constexpr int kScalePositionSamples = 129;

// The temperatures whose positions a scale over [low, high] samples.
std::vector<double> scale_sample_temperatures(double low, double high);

// Where the scale puts `value`: 0 at the cold end, 1 at the hot end (read
// between the samples of `positions`); NaN when it has no place.
double scale_position(const ColourScaleState& state, double value);

// The labels of the span's ends: one decimal and the unit's suffix.
QString scale_end_text(double value, flir_sdk::TemperatureUnit unit);

// The width the scale needs to show its labels in `font`.
int colour_scale_width(const ColourScaleState& state, const QFont& font);

// Paints the scale into `area` (background not filled).
void paint_colour_scale(QPainter& painter, const QRect& area, const ColourScaleState& state,
                        const QFont& font, const QColor& text_color);

class ColourScale : public QWidget {
  Q_OBJECT

 public:
  explicit ColourScale(QWidget* parent = nullptr);

  void set_state(ColourScaleState state);
  const ColourScaleState& state() const { return _state; }
  // 11 px, the size of the span bar's labels.
  static QFont label_font();

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColourScaleState _state;
};

}  // namespace quarn::viewer
