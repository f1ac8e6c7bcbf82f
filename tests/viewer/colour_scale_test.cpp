// The colour scale beside the picture: round ticks, end labels in every unit,
// the window keeping it in step with palette, span and unit, and each label
// at the colour its temperature has in the picture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "colour_scale.h"
#include "flir_sdk/thermal_image.h"
#include "i18n/i18n.h"
#include "isotherm_panel.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"
#include "viewer/synthetic_image.h"

namespace quarn::viewer {
namespace {

using flir_sdk::TemperatureUnit;

QStringList tick_texts(double low, double high, int max_ticks) {
  QStringList texts;
  for (const ScaleTick& tick : scale_ticks(low, high, max_ticks)) texts << tick.text;
  return texts;
}

TEST(ColourScaleTicks, RoundValuesStrictlyInsideTheSpan) {
  struct Case {
    double low, high;
    int max_ticks;
    QStringList expected;
  };
  // The step is the smallest round one that keeps to `max_ticks`. From 22.9 to 30.2, steps of 1
  // give eight ticks. With at most three allowed, steps of 2 would give four (24 to 30), so the
  // step becomes 5 and leaves 25 and 30.
  const Case cases[] = {
      {22.9, 30.2, 8, {"23", "24", "25", "26", "27", "28", "29", "30"}},
      {22.9, 30.2, 3, {"25", "30"}},
      {20.0, 30.0, 2, {"25"}},                      // the ends themselves are not ticks
      {-5.3, 5.3, 6, {"-4", "-2", "0", "2", "4"}},  // zero never prints as -0
      {20.01, 20.09, 4, {"20.02", "20.04", "20.06", "20.08"}},
      {296.1, 303.4, 4, {"298", "300", "302"}},  // kelvins
      {-459.0, 1000.0, 3, {"0", "500"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tick_texts(c.low, c.high, c.max_ticks), c.expected) << c.low << " " << c.high;
  }
  // A span that is empty, reversed or endless has no ticks.
  EXPECT_TRUE(scale_ticks(30.0, 30.0, 5).empty());
  EXPECT_TRUE(scale_ticks(31.0, 30.0, 5).empty());
  EXPECT_TRUE(scale_ticks(0.0, std::numeric_limits<double>::infinity(), 5).empty());
}

TEST(ColourScaleTicks, EndLabelsCarryTheUnit) {
  // One decimal, with halves going up: 30.25 is exact in binary, and rounding to even would print
  // 30.2. A small negative value such as -0.04 must lose its sign when it rounds to zero.
  EXPECT_EQ(scale_end_text(30.25, TemperatureUnit::CELSIUS), "30.3°C");
  EXPECT_EQ(scale_end_text(86.0, TemperatureUnit::FAHRENHEIT), "86.0°F");
  EXPECT_EQ(scale_end_text(303.15, TemperatureUnit::KELVIN), "303.2 K");
  EXPECT_EQ(scale_end_text(-0.04, TemperatureUnit::CELSIUS), "0.0°C");
}

// Gives each test its own window and a small saved image. The tests call the window's handlers
// directly, with no simulated clicks, and then read the state the scale widget was left with.
class ColourScaleWindowTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    std::string reason;
    // A missing engine fails the test and does not skip it. A failed assertion in SetUp also keeps
    // the test body from running.
    ASSERT_TRUE(engine_available(&reason)) << reason;
    i18n::set_language("en");
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("synthetic.jpg");
    testing::save_synthetic_image(path, 32, 24);
    window = std::make_unique<ThermalViewerApp>();
  }
  void TearDown() override {
    // The window is destroyed before the base fixture is taken down, in the reverse of the order
    // in SetUp.
    window.reset();
    QtAppTest::TearDown();
  }
  // The tests call this again after each change, so they compare the widget's current state and
  // not an earlier copy.
  const ColourScaleState& scale() { return window->_colour_scale->state(); }

  QTemporaryDir dir;
  QString path;
  std::unique_ptr<ThermalViewerApp> window;
};

TEST_F(ColourScaleWindowTest, FollowsPaletteSpanDragAndUnit) {
  EXPECT_FALSE(scale().drawable()) << "no image, no scale";
  window->_open_image(path);
  ASSERT_TRUE(scale().drawable());

  window->_on_palette_change(flir_sdk::PalettePreset::BLACKHOT);
  // The first colour belongs to the low end of the span and the last to the high end.
  EXPECT_GT(scale().colors.front().lightness(), scale().colors.back().lightness())
      << "black hot: white is cold";
  window->_on_palette_change(flir_sdk::PalettePreset::WHITEHOT);
  EXPECT_LT(scale().colors.front().lightness(), scale().colors.back().lightness());

  window->_on_span_slider_changed(150, 250);  // tenths of a degree, as the slider reports
  EXPECT_DOUBLE_EQ(scale().low, 15.0);
  EXPECT_DOUBLE_EQ(scale().high, 25.0);
  EXPECT_EQ(scale().unit, TemperatureUnit::CELSIUS);

  window->_on_unit_menu_change(TemperatureUnit::KELVIN);
  EXPECT_EQ(scale().unit, TemperatureUnit::KELVIN);
  // The span stays the same and only its numbers change: 15 °C is 288.15 K or 59 °F, and 25 °C is
  // 298.15 K or 77 °F.
  EXPECT_NEAR(scale().low, 288.15, 1e-6);
  EXPECT_NEAR(scale().high, 298.15, 1e-6);
  window->_on_unit_menu_change(TemperatureUnit::FAHRENHEIT);
  EXPECT_NEAR(scale().low, 59.0, 1e-6);
  EXPECT_NEAR(scale().high, 77.0, 1e-6);

  // The widget is wide enough for the longest end label it shows.
  window->_colour_scale->resize(window->_colour_scale->sizeHint().width(), 300);
  EXPECT_GE(window->_colour_scale->sizeHint().width(),
            QFontMetrics(ColourScale::label_font()).horizontalAdvance("-459.7°F"));
}

TEST_F(ColourScaleWindowTest, IsothermsShowOnTheBarWhereTheirTemperaturesAre) {
  window->_open_image(path);
  ASSERT_TRUE(scale().drawable());
  const QColor red(200, 0, 0);
  // This kind has a lower limit only. The 0.0 given as the second value does not limit it: the
  // band's upper end comes out infinite.
  window->_on_add_isotherm({IsothermKind::ABOVE, 20.0, 0.0, red});
  ASSERT_EQ(scale().bands.size(), 1u);
  EXPECT_NEAR(scale().bands[0].low, 20.0, 1e-9);
  EXPECT_TRUE(std::isinf(scale().bands[0].high));
  window->_on_unit_menu_change(TemperatureUnit::FAHRENHEIT);
  ASSERT_EQ(scale().bands.size(), 1u);
  // The band must follow the unit as the span does, or it would sit in the wrong place on the bar:
  // 20 °C is 68 °F.
  EXPECT_NEAR(scale().bands[0].low, 68.0, 1e-9);

  // Painted: the bar above the cutoff's place has the isotherm's colour, below it the palette's.
  QImage picture(120, 400, QImage::Format_ARGB32);
  picture.fill(Qt::black);
  {
    // The painter has a scope of its own so that it is finished before the picture's pixels are
    // read.
    QPainter painter(&picture);
    paint_colour_scale(painter, picture.rect(), scale(), ColourScale::label_font(), Qt::white);
  }
  // A fraction of the bar, 0 at the low end and 1 at the high end. The limits below leave room to
  // sample a row on either side of the cutoff.
  const double cutoff = scale_position(scale(), 68.0);
  ASSERT_GT(cutoff, 0.1);
  ASSERT_LT(cutoff, 0.9);
  const int bar_x = 12;  // inside the bar
  // Turns such a fraction into a pixel row, with 0 at the bottom. It repeats the margins the
  // painting uses, so the two must change together. With a margin of 10 in 400 rows, 0 is row 389
  // and 1 is row 10.
  const auto row_at = [&](double position) {
    const int margin = QFontMetrics(ColourScale::label_font()).height() / 2 + 2;
    return static_cast<int>(
        std::lround(picture.height() - 1 - margin - position * (picture.height() - 1 - 2 * margin)));
  };
  // Samples halfway between the cutoff and each end, well clear of the edge: a cutoff at 0.4 is
  // checked at 0.7 and 0.2.
  EXPECT_EQ(picture.pixelColor(bar_x, row_at((cutoff + 1.0) / 2)), red);
  EXPECT_NE(picture.pixelColor(bar_x, row_at(cutoff / 2)), red);
}

// The largest difference in any one channel: (10, 20, 30) and (12, 15, 30) are 5 apart.
int colour_distance(const QColor& a, const QColor& b) {
  return std::max(
      {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(ColourScaleWindowTest, EachLabelSitsAtItsTemperaturesColourOnAWideSpan) {
  const QString sample = samples_file("c5_FLIR0356.jpg");
  if (sample.isEmpty()) GTEST_SKIP() << "samples folder missing: no c5_FLIR0356.jpg";
  window->_open_image(sample);
  window->_span_auto_check->setChecked(true);  // the data's range: about 3 to 323 °C
  ASSERT_GT(scale().high - scale().low, 250.0);

  // When colours are spread evenly over the signal they are not even over temperature, so labels
  // must follow that curve to sit beside the right colour. A wide span makes the difference plain.
  for (const auto distribution : {flir_sdk::ColorDistributionMode::SIGNAL_LINEAR,
                                  flir_sdk::ColorDistributionMode::TEMPERATURE_LINEAR}) {
    window->_thermal_image.edit(
        [&](flir_sdk::ThermalImage& image) { image.set_color_distribution_mode(distribution); });
    // The image was edited directly and not through a handler of the window, so the picture is
    // rendered again before it and the scale are read.
    window->_render_image();
    const ColourScaleState& state = scale();
    const QImage& picture = *window->_rendered_image;
    const auto temperatures = window->_thermal_image.temperatures();
    // Equal sizes let one index name the same pixel in both the temperatures and the picture.
    ASSERT_EQ(picture.width(), temperatures->cols());
    ASSERT_EQ(picture.height(), temperatures->rows());

    int compared = 0;
    for (const ScaleTick& tick : scale_ticks(state.low, state.high, 8)) {
      // The pixel nearest the label's temperature, and the colour beside the label.
      const std::vector<double>& values = temperatures->values();
      const auto nearest = std::min_element(values.begin(), values.end(), [&](double a, double b) {
        return std::abs(a - tick.value) < std::abs(b - tick.value);
      });
      // Skips a label when no pixel comes within half a percent of the span, which is 1.6 degrees
      // for a span of 320. Its colour could differ for that reason alone.
      if (std::abs(*nearest - tick.value) > (state.high - state.low) / 200.0) continue;
      const auto index = static_cast<int>(nearest - values.begin());
      const double position = scale_position(state, tick.value);
      ASSERT_TRUE(position >= 0.0 && position <= 1.0) << tick.text.toStdString();
      // Rounds to the nearest entry: with 256 colours, position 0.5 falls on 127.5 and takes entry
      // 128.
      const QColor beside_label = state.colors[static_cast<size_t>(
          std::lround(position * static_cast<double>(state.colors.size() - 1)))];
      // The values run row by row, so the remainder is the column and the quotient the row.
      const QColor in_picture = picture.pixelColor(index % picture.width(), index / picture.width());
      EXPECT_LE(colour_distance(in_picture, beside_label), 24)
          << "label " << tick.text.toStdString() << " in distribution " << static_cast<int>(distribution);
      ++compared;
    }
    // Without this minimum the test would pass even if every label had been skipped.
    EXPECT_GE(compared, 3) << "too few labels have a pixel of their temperature";
  }
}

}  // namespace
}  // namespace quarn::viewer
