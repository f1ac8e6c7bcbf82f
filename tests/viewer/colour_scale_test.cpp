// The colour scale beside the picture: round ticks, end labels in every unit,
// and the window keeping it in step with palette, span and unit.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "colour_scale.h"
#include "flir_sdk/thermal_image.h"
#include "i18n/i18n.h"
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
  EXPECT_TRUE(scale_ticks(30.0, 30.0, 5).empty());
  EXPECT_TRUE(scale_ticks(31.0, 30.0, 5).empty());
  EXPECT_TRUE(scale_ticks(0.0, std::numeric_limits<double>::infinity(), 5).empty());
}

TEST(ColourScaleTicks, EndLabelsCarryTheUnit) {
  EXPECT_EQ(scale_end_text(30.25, TemperatureUnit::CELSIUS), "30.3°C");
  EXPECT_EQ(scale_end_text(86.0, TemperatureUnit::FAHRENHEIT), "86.0°F");
  EXPECT_EQ(scale_end_text(303.15, TemperatureUnit::KELVIN), "303.2 K");
  EXPECT_EQ(scale_end_text(-0.04, TemperatureUnit::CELSIUS), "0.0°C");
}

class ColourScaleWindowTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    std::string reason;
    ASSERT_TRUE(engine_available(&reason)) << reason;
    i18n::set_language("en");
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("synthetic.jpg");
    testing::save_synthetic_image(path, 32, 24);
    window = std::make_unique<ThermalViewerApp>();
  }
  void TearDown() override {
    window.reset();
    QtAppTest::TearDown();
  }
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

}  // namespace
}  // namespace quarn::viewer
