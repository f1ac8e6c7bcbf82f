// A horizontal slider with two handles selecting an integer interval [low, high]
// inside [minimum, maximum]. The viewer feeds it temperatures times ten.
//
// Only a user drag emits range_changed; set_range and set_values are silent.
// Callers set the range and then the values, since set_range alone may leave
// low above high when the range moves past the old values.
#pragma once

#include <QRect>
#include <QWidget>
#include <utility>

namespace quarn::viewer {

class RangeSlider : public QWidget {
  Q_OBJECT

 public:
  static constexpr int _HANDLE_W = 10;
  static constexpr int _HANDLE_H = 18;
  static constexpr int _GROOVE_H = 4;
  // Least distance between the values while dragging, and least width of the range.
  static constexpr int _MIN_GAP = 5;

  enum class Handle { none, lo, hi };

  explicit RangeSlider(QWidget* parent = nullptr);

  void set_range(int minimum, int maximum);
  void set_values(int low, int high);
  std::pair<int, int> values() const { return {_lo, _hi}; }
  std::pair<int, int> range() const { return {_min, _max}; }
  Handle dragging() const { return _dragging; }

  // Geometry, public for the viewer's tests.
  QRect _groove_rect() const;
  int _val_to_x(int value) const;
  int _x_to_val(int x) const;
  QRect _handle_rect(int value) const;

 signals:
  void range_changed(int low, int high);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int _lo = 0;
  int _hi = 100;
  int _min = 0;
  int _max = 100;
  Handle _dragging = Handle::none;
};

}  // namespace quarn::viewer
