#include <gtest/gtest.h>

#include <QMouseEvent>
#include <vector>

#include "range_slider.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

// Every range_changed report, in order.
class SignalLog {
 public:
  explicit SignalLog(RangeSlider* slider) {
    QObject::connect(slider, &RangeSlider::range_changed,
                     [this](int low, int high) { reports.emplace_back(low, high); });
  }
  int count() const { return static_cast<int>(reports.size()); }
  std::pair<int, int> at(int index) const { return reports.at(index); }
  std::vector<std::pair<int, int>> reports;
};

class RangeSliderTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    // Groove from x = 5 to x = 205: one value per two pixels over [0, 100].
    slider.resize(210, 22);
  }

  void press(int x, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, 11), slider.mapToGlobal(QPointF(x, 11)), button,
                      button, Qt::NoModifier);
    QCoreApplication::sendEvent(&slider, &event);
  }
  void move(int x) {
    QMouseEvent event(QEvent::MouseMove, QPointF(x, 11), slider.mapToGlobal(QPointF(x, 11)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&slider, &event);
  }
  void release(int x) {
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(x, 11), slider.mapToGlobal(QPointF(x, 11)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&slider, &event);
  }

  RangeSlider slider;
};

TEST_F(RangeSliderTest, StartsWithFixedHeightAndDefaultRange) {
  RangeSlider fresh;
  EXPECT_EQ(fresh.minimumHeight(), 22);
  EXPECT_EQ(fresh.maximumHeight(), 22);
  EXPECT_EQ(fresh.values(), std::make_pair(0, 100));
  EXPECT_EQ(fresh.range(), std::make_pair(0, 100));
  EXPECT_EQ(fresh.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(fresh.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  EXPECT_TRUE(fresh.hasMouseTracking());
}

TEST_F(RangeSliderTest, SetRangeKeepsTheMinimumGapAndPullsValuesIn) {
  struct Case {
    int minimum, maximum;
    std::pair<int, int> range;
    std::pair<int, int> values;  // from the initial (0, 100)
  };
  const std::vector<Case> cases = {
      {0, 2, {0, 5}, {0, 5}},
      {20, 60, {20, 60}, {20, 60}},
      {-50, 200, {-50, 200}, {0, 100}},
      {150, 300, {150, 300}, {150, 100}},  // low above high until set_values follows
  };
  for (const auto& c : cases) {
    RangeSlider fresh;
    fresh.set_range(c.minimum, c.maximum);
    EXPECT_EQ(fresh.range(), c.range) << c.minimum << ".." << c.maximum;
    EXPECT_EQ(fresh.values(), c.values) << c.minimum << ".." << c.maximum;
  }
}

TEST_F(RangeSliderTest, SetValuesClampsEachEndAgainstTheRangeAlone) {
  struct Case {
    int low, high;
    std::pair<int, int> stored;
  };
  const std::vector<Case> cases = {
      {98, 99, {95, 99}}, {-20, 2, {0, 5}}, {10, 90, {10, 90}}, {60, 40, {60, 40}}, {-5, 500, {0, 100}},
  };
  for (const auto& c : cases) {
    slider.set_values(c.low, c.high);
    EXPECT_EQ(slider.values(), c.stored) << c.low << ", " << c.high;
  }
}

TEST_F(RangeSliderTest, SettersEmitNothing) {
  SignalLog spy(&slider);
  slider.set_range(-10, 300);
  slider.set_values(20, 40);
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(RangeSliderTest, GeometryOfGrooveHandlesAndValues) {
  EXPECT_EQ(slider._groove_rect(), QRect(5, 9, 200, 4));
  EXPECT_EQ(slider._val_to_x(0), 5);
  EXPECT_EQ(slider._val_to_x(50), 105);
  EXPECT_EQ(slider._val_to_x(100), 205);
  EXPECT_EQ(slider._handle_rect(50), QRect(100, 2, 10, 18));
  // x = 6 is value 0.5: the exact half goes to the even neighbour 0; x = 8 is 1.5 -> 2.
  EXPECT_EQ(slider._x_to_val(6), 0);
  EXPECT_EQ(slider._x_to_val(8), 2);
  EXPECT_EQ(slider._x_to_val(-40), 0);
  EXPECT_EQ(slider._x_to_val(400), 100);

  slider.resize(10, 22);  // no groove left: every position is the minimum
  slider.set_range(30, 90);
  EXPECT_EQ(slider._x_to_val(7), 30);
}

TEST_F(RangeSliderTest, PressPicksTheNearerHandleAndTheLowOneOnATie) {
  slider.setEnabled(true);
  slider.set_values(20, 80);
  press(150);  // value 72.5, nearer to high
  EXPECT_EQ(slider.dragging(), RangeSlider::Handle::hi);
  release(150);
  EXPECT_EQ(slider.dragging(), RangeSlider::Handle::none);

  slider.set_values(50, 55);
  slider.set_range(0, 100);
  slider.set_values(50, 50);  // both handles at one place (high raised to at least 5)
  EXPECT_EQ(slider.values(), std::make_pair(50, 50));
  press(10);
  EXPECT_EQ(slider.dragging(), RangeSlider::Handle::lo);
}

TEST_F(RangeSliderTest, DraggingRespectsTheGapAndTheBoundsAndEmitsOncePerChange) {
  slider.set_values(20, 60);
  SignalLog spy(&slider);
  press(45);  // the low handle, at x = 45
  move(45);   // same value: nothing
  EXPECT_EQ(spy.count(), 0);
  move(85);   // value 40
  move(165);  // value 80, stops 5 below high
  move(-50);  // past the groove's start: the minimum
  release(-50);
  ASSERT_EQ(spy.count(), 3);
  EXPECT_EQ(spy.at(0).first, 40);
  EXPECT_EQ(spy.at(1).first, 55);
  EXPECT_EQ(spy.at(1).second, 60);
  EXPECT_EQ(spy.at(2).first, 0);

  press(125);  // the high handle at 60
  move(600);   // past the end: the maximum
  move(7);     // below the low handle: low + 5
  EXPECT_EQ(slider.values(), std::make_pair(0, 5));
  release(7);
  move(100);  // moves without a dragged handle do nothing
  EXPECT_EQ(slider.values(), std::make_pair(0, 5));
}

TEST_F(RangeSliderTest, TheRangeBoundWinsOverTheGapForTheHighHandle) {
  slider.set_range(0, 200);
  slider.set_values(150, 195);
  slider.set_range(0, 152);  // high pulled in to 152, only 2 above low
  ASSERT_EQ(slider.values(), std::make_pair(150, 152));
  SignalLog spy(&slider);
  press(205);  // the high handle at the groove's end
  move(100);   // wants low + 5 = 155, limited to the maximum 152: no change
  EXPECT_EQ(slider.values(), std::make_pair(150, 152));
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(RangeSliderTest, DisabledSliderIgnoresPressesAndOtherButtons) {
  SignalLog spy(&slider);
  slider.setEnabled(false);
  press(45);
  EXPECT_EQ(slider.dragging(), RangeSlider::Handle::none);
  slider.setEnabled(true);
  press(45, Qt::RightButton);
  EXPECT_EQ(slider.dragging(), RangeSlider::Handle::none);
  move(120);
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(RangeSliderTest, DisabledLooksGrey) {
  slider.set_values(20, 80);
  const auto colour_at = [&](bool enabled, QPoint at) {
    slider.setEnabled(enabled);
    return slider.grab().toImage().pixelColor(at);
  };
  // Selection stretch of the groove, and a handle's middle.
  EXPECT_EQ(colour_at(true, QPoint(100, 10)), QColor("#89b4fa"));
  EXPECT_EQ(colour_at(false, QPoint(100, 10)), QColor("#585b70"));
  EXPECT_EQ(colour_at(true, QPoint(45, 11)), QColor("#cdd6f4"));
  EXPECT_EQ(colour_at(false, QPoint(45, 11)), QColor("#585b70"));
  EXPECT_EQ(colour_at(true, QPoint(190, 10)), QColor("#313244"));  // groove outside the selection
}

}  // namespace
}  // namespace quarn::viewer
