/*
 * Paints a palette bar with end labels, isotherm bands and round ticks, and wraps that painting in
 * a fixed-width widget. The painting works from a ColourScaleState alone, so it needs no widget.
 * Band edges and ticks get their height from scale_position, which follows the sampled colour
 * curve when there is one. In the widget, set_state stores a new state; the width hint and the
 * next paint are both derived from it.
 */
#include "colour_scale.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "theme.h"
#include "viewer_tables.h"

namespace quarn::viewer {

namespace {

constexpr int kBarLeft = 6;
constexpr int kBarWidth = 16;
constexpr int kTickLength = 4;
constexpr int kLabelGap = 4;
constexpr int kRightMargin = 6;
constexpr int kMinimumWidth = 64;

// The first of 1, 2, 5 (times a power of ten) at least `raw`.
double nice_step(double raw) {
  // For raw = 0.3 the magnitude is 0.1; 0.1 and 0.2 are too small, so 0.5 is returned. `raw` must
  // be positive for the logarithm, which scale_ticks ensures.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    // The tolerance keeps a raw step a rounding error above 0.2 from jumping to 0.5.
    if (factor * magnitude >= raw * (1.0 - 1e-9)) return factor * magnitude;
  }
  return 10.0 * magnitude;
}

int decimals_for(double step) {
  // A step of 0.05 gives ceil(1.301) = 2 decimals. The small subtraction stops rounding noise from
  // adding a decimal to exact powers of ten.
  return step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

// Vertical extent of the colour bar: room above and below for the end labels.
struct BarGeometry {
  int top;
  int bottom;
};

BarGeometry bar_geometry(const QRect& area, const QFontMetrics& metrics) {
  const int half_text = metrics.height() / 2 + 2;
  return {area.top() + half_text, area.bottom() - half_text};
}

}  // namespace

std::vector<ScaleTick> scale_ticks(double low, double high, int max_ticks) {
  std::vector<ScaleTick> ticks;
  // The negated comparison also rejects NaN ends.
  if (!(low < high) || max_ticks < 1 || !std::isfinite(low) || !std::isfinite(high)) return ticks;
  const double step = nice_step((high - low) / max_ticks);
  const int decimals = decimals_for(step);
  const double epsilon = step * 1e-6;
  // With 20 to 36.5 and five ticks, the raw step 3.3 becomes 5 and the ticks are 25, 30 and 35.
  // The epsilon keeps an end that is itself a multiple, here 20, out of the list. Multiplying an
  // index avoids the error that repeated adding would build up.
  for (double index = std::ceil((low + epsilon) / step);; index += 1.0) {
    const double value = index * step;
    if (value >= high - epsilon) break;
    // Ticks are multiples of the step; a value that prints as -0 is 0.
    const double shown = std::abs(value) < epsilon ? 0.0 : value;
    ticks.push_back({shown, format_fixed(shown, decimals)});
  }
  return ticks;
}

std::vector<double> scale_sample_temperatures(double low, double high) {
  std::vector<double> temperatures(kScalePositionSamples);
  for (int i = 0; i < kScalePositionSamples; ++i)
    temperatures[i] = low + (high - low) * i / (kScalePositionSamples - 1);
  return temperatures;
}

double scale_position(const ColourScaleState& state, double value) {
  if (!(state.low < state.high)) return std::nan("");
  const double linear = (value - state.low) / (state.high - state.low);
  if (state.positions.size() < 2) return linear;
  // With 129 samples, a linear position of 0.3 gives 38.4: sample 38 plus 0.4 of the way to sample
  // 39.
  const double at = std::clamp(linear, 0.0, 1.0) * static_cast<double>(state.positions.size() - 1);
  // At the hot end this stops one short of the last sample, so below + 1 stays in range and the
  // share becomes 1.
  const auto below = std::min(static_cast<size_t>(at), state.positions.size() - 2);
  const double share = at - static_cast<double>(below);
  return state.positions[below] + (state.positions[below + 1] - state.positions[below]) * share;
}

QString scale_end_text(double value, flir_sdk::TemperatureUnit unit) {
  return format_temperature(value, unit);
}

int colour_scale_width(const ColourScaleState& state, const QFont& font) {
  const QFontMetrics metrics(font);
  // Measured for every state, drawable or not, so shorter end labels leave the width unchanged.
  int widest = metrics.horizontalAdvance(scale_end_text(-459.7, flir_sdk::TemperatureUnit::FAHRENHEIT));
  if (state.drawable()) {
    widest = std::max({widest, metrics.horizontalAdvance(scale_end_text(state.low, state.unit)),
                       metrics.horizontalAdvance(scale_end_text(state.high, state.unit))});
  }
  return std::max(kMinimumWidth, kBarLeft + kBarWidth + kTickLength + kLabelGap + widest + kRightMargin);
}

void paint_colour_scale(QPainter& painter, const QRect& area, const ColourScaleState& state,
                        const QFont& font, const QColor& text_color) {
  if (!state.drawable()) return;
  const QFontMetrics metrics(font);
  const auto [top, bottom] = bar_geometry(area, metrics);
  const int height = bottom - top;
  // Also keeps the divisions by height below away from zero.
  if (height < 2) return;
  const int bar_left = area.left() + kBarLeft;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const auto last = static_cast<double>(state.colors.size() - 1);
  for (int y = top; y <= bottom; ++y) {
    const double position = static_cast<double>(bottom - y) / height;  // 0 at the bottom (cold)
    // With 256 colours, a quarter of the way up gives 63.75, so colour 64.
    const auto index = static_cast<size_t>(std::lround(position * last));
    painter.setPen(state.colors[std::min(index, state.colors.size() - 1)]);
    painter.drawLine(bar_left, y, bar_left + kBarWidth - 1, y);
  }
  // Isotherms over the palette, where their temperatures lie on it.
  for (const IsothermBand& band : state.bands) {
    // A band without a finite limit runs on to that end of the bar.
    const double from = std::isfinite(band.low) ? scale_position(state, band.low) : 0.0;
    const double to = std::isfinite(band.high) ? scale_position(state, band.high) : 1.0;
    if (!(from <= 1.0 && to >= 0.0 && from <= to)) continue;
    const int y_low = bottom - static_cast<int>(std::lround(std::max(from, 0.0) * height));
    const int y_high = bottom - static_cast<int>(std::lround(std::min(to, 1.0) * height));
    // y grows downwards, so the hotter edge is the top of the rectangle; the + 1 includes both
    // edge rows.
    painter.fillRect(bar_left, y_high, kBarWidth, y_low - y_high + 1, band.color);
  }
  painter.setPen(qcolor("border"));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline covers one pixel more than the size given, hence the - 1; height is
  // already bottom - top.
  painter.drawRect(bar_left, top, kBarWidth - 1, height);

  painter.setFont(font);
  const int tick_left = bar_left + kBarWidth;
  const int label_left = tick_left + kTickLength + kLabelGap;
  // Moves the baseline down so the text is centred on its tick: ascent 10 and descent 3 give 3
  // pixels.
  const int text_offset = (metrics.ascent() - metrics.descent()) / 2;
  const auto draw_label = [&](int y, const QString& text) {
    painter.setPen(text_color);
    painter.drawLine(tick_left, y, tick_left + kTickLength, y);
    painter.drawText(label_left, y + text_offset, text);
  };
  draw_label(top, scale_end_text(state.high, state.unit));
  draw_label(bottom, scale_end_text(state.low, state.unit));

  // One tick per two text lines at most; none crowding the end labels.
  const int max_ticks = std::max(1, height / (2 * metrics.height()));
  for (const ScaleTick& tick : scale_ticks(state.low, state.high, max_ticks)) {
    const double position = scale_position(state, tick.value);
    if (!(position >= 0.0 && position <= 1.0)) continue;
    const int y = bottom - static_cast<int>(std::lround(position * height));
    // Ticks need one and a half text lines to either end, 21 pixels for a height of 14. Doubling
    // both sides keeps this in whole numbers.
    if (2 * (y - top) < 3 * metrics.height() || 2 * (bottom - y) < 3 * metrics.height()) continue;
    draw_label(y, tick.text);
  }
  painter.restore();
}

ColourScale::ColourScale(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  // Qt then does not clear the background, so paintEvent has to fill the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QFont ColourScale::label_font() {
  QFont font;
  font.setPixelSize(11);
  return font;
}

void ColourScale::set_state(ColourScaleState state) {
  // Compared before the move, while both the old and the new state are intact.
  const bool resize = colour_scale_width(state, label_font()) != colour_scale_width(_state, label_font());
  _state = std::move(state);
  if (resize) updateGeometry();
  update();
}

QSize ColourScale::sizeHint() const {
  return {colour_scale_width(_state, label_font()), 200};
}

void ColourScale::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), qcolor("bg_canvas"));
  const QRect area = rect().adjusted(0, 8, 0, -8);
  paint_colour_scale(painter, area, _state, label_font(), qcolor("fg_primary"));
}

}  // namespace quarn::viewer
