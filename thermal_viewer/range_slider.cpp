/*
 * Paints a groove with two handles and turns left-button drags into changes of the interval.
 * Painting and hit testing place the handles through _val_to_x, and a drag reads the pointer back
 * through _x_to_val, both on the same groove rectangle. A press picks a handle without changing a
 * value, the moves after it shift that handle and emit range_changed, and a release ends the drag.
 */
#include "range_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "theme.h"

namespace quarn::viewer {

RangeSlider::RangeSlider(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(_HANDLE_H + 4);
  setMaximumHeight(_HANDLE_H + 4);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMouseTracking(true);
}

void RangeSlider::set_range(int minimum, int maximum) {
  _min = minimum;
  // A maximum too close to the minimum is pushed out: set_range(20, 22) gives 20 to 25, which
  // keeps the span above zero.
  _max = std::max(maximum, minimum + _MIN_GAP);
  _lo = std::max(_lo, _min);
  _hi = std::min(_hi, _max);
  update();
}

void RangeSlider::set_values(int low, int high) {
  // Each end is clamped on its own, against the range only.
  _lo = std::clamp(low, _min, std::max(_min, _max - _MIN_GAP));
  // For a range of 0 to 100, low ends at 95 at most and high at 5 at least. The inner min and max
  // keep the bounds of std::clamp in order, as it requires.
  _hi = std::clamp(high, std::min(_min + _MIN_GAP, _max), _max);
  update();
}

QRect RangeSlider::_groove_rect() const {
  // Half a handle stays free at both sides, so a handle at either end of the range still fits in
  // the widget.
  const int margin = _HANDLE_W / 2;
  const int top = (height() - _GROOVE_H) / 2;  // heights are positive: division rounds down
  return QRect(margin, top, width() - 2 * margin, _GROOVE_H);
}

int RangeSlider::_val_to_x(int value) const {
  const QRect groove = _groove_rect();
  const int span = _max - _min;
  if (span <= 0) return groove.left();
  const double fraction = static_cast<double>(value - _min) / span;
  // In a widget 210 wide the groove starts at 5 and is 200 wide, so 25 out of 0 to 100 lands at 5
  // + 50 = 55.
  return groove.left() + static_cast<int>(fraction * groove.width());
}

int RangeSlider::_x_to_val(int x) const {
  const QRect groove = _groove_rect();
  if (groove.width() <= 0) return _min;
  const double value = _min + static_cast<double>(x - groove.left()) / groove.width() * (_max - _min);
  // Nearest integer, exact halves to the even neighbour.
  const long rounded = std::lrint(std::nearbyint(value));
  // A pointer beyond the groove gives a value outside the range, hence the clamp.
  return static_cast<int>(std::clamp<long>(rounded, _min, _max));
}

QRect RangeSlider::_handle_rect(int value) const {
  const int x = _val_to_x(value);
  return QRect(x - _HANDLE_W / 2, (height() - _HANDLE_H) / 2, _HANDLE_W, _HANDLE_H);
}

void RangeSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool enabled = isEnabled();

  const QRect groove = _groove_rect();
  painter.fillRect(groove, qcolor("surface0"));

  const int lo_x = _val_to_x(_lo);
  const int hi_x = _val_to_x(_hi);
  painter.fillRect(QRect(lo_x, groove.top(), hi_x - lo_x, groove.height()),
                   qcolor(enabled ? "blue" : "surface2"));

  painter.setBrush(qcolor(enabled ? "fg_primary" : "surface2"));
  painter.setPen(QPen(qcolor(enabled ? "blue" : "surface0"), 1));
  for (const int value : {_lo, _hi}) painter.drawRoundedRect(_handle_rect(value), 3, 3);
}

void RangeSlider::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled() || event->button() != Qt::LeftButton) return;
  const int x = static_cast<int>(event->position().x());
  const int lo_distance = std::abs(x - _val_to_x(_lo));
  const int hi_distance = std::abs(x - _val_to_x(_hi));
  // At equal distance the low handle is taken.
  _dragging = hi_distance < lo_distance ? Handle::hi : Handle::lo;
}

void RangeSlider::mouseMoveEvent(QMouseEvent* event) {
  // Mouse tracking also delivers moves with no button held; those must change nothing.
  if (_dragging == Handle::none) return;
  const int value = _x_to_val(static_cast<int>(event->position().x()));
  if (_dragging == Handle::lo) {
    // With _hi at 50, a pointer at value 48 gives 45.
    const int low = std::max(std::min(value, _hi - _MIN_GAP), _min);
    if (low == _lo) return;
    _lo = low;
  } else {
    // The range bound wins over the gap.
    const int high = std::min(std::max(value, _lo + _MIN_GAP), _max);
    if (high == _hi) return;
    _hi = high;
  }
  update();
  emit range_changed(_lo, _hi);
}

void RangeSlider::mouseReleaseEvent(QMouseEvent*) {
  _dragging = Handle::none;
}

void RangeSlider::changeEvent(QEvent* event) {
  // The look depends on the enabled state: repaint at once.
  if (event->type() == QEvent::EnabledChange) repaint();
  QWidget::changeEvent(event);
}

}  // namespace quarn::viewer
