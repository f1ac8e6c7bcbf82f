/*
 * Checks the viewer's text builders against expected strings: temperatures, fixed-point numbers,
 * the open dialog's filter and the zoom label. Exact halves are expected to round differently from
 * one to the next: 21.25 becomes 21.3 as a temperature but 21.2 through format_fixed, and the zoom
 * label turns 62.5 into 62. One formatter therefore cannot stand in for another without breaking
 * these tables.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "viewer_tables.h"
#include "zoom_label.h"

namespace quarn::viewer {
namespace {

using flir_sdk::TemperatureUnit;

TEST(TemperatureTextTest, OneDecimalAndTheUnitsSuffix) {
  // -0.04 rounds to zero and must also lose its minus sign, so a reading just below zero does not
  // show as -0.0.
  const std::vector<std::tuple<double, TemperatureUnit, QString>> cases = {
      {23.4, TemperatureUnit::CELSIUS, "23.4°C"},
      {74.06, TemperatureUnit::FAHRENHEIT, "74.1°F"},
      {296.55, TemperatureUnit::KELVIN, "296.6 K"},
      {-0.04, TemperatureUnit::CELSIUS, "0.0°C"},
      {21.37, TemperatureUnit::CELSIUS, "21.4°C"},
      {35.82, TemperatureUnit::CELSIUS, "35.8°C"},
      // Exact halves round away from zero, as the camera maker's software does.
      {21.25, TemperatureUnit::CELSIUS, "21.3°C"},
      {-21.25, TemperatureUnit::CELSIUS, "-21.3°C"},
      {0.25, TemperatureUnit::CELSIUS, "0.3°C"},
      {-0.05, TemperatureUnit::CELSIUS, "-0.1°C"},
  };
  for (const auto& [value, unit, text] : cases) EXPECT_EQ(format_temperature(value, unit), text) << value;
  EXPECT_EQ(UNIT_LABELS[0].text_key, "label.unit_celsius");
  EXPECT_EQ(UNIT_LABELS[2].suffix, " K");
}

TEST(FixedNumberTest, RoundsLikePrintfWithADot) {
  const std::vector<std::tuple<double, int, QString>> cases = {
      {21.25, 1, "21.2"}, {21.35, 1, "21.4"},  // 21.35 is a little above in binary
      {62.5, 0, "62"},    {63.5, 0, "64"},    {0.95, 3, "0.950"}, {-3.0, 1, "-3.0"}, {1e300, 0, QString()},
  };
  for (const auto& [value, decimals, text] : cases) {
    // An empty expected string marks the case checked by length alone: 1e300 has 301 digits before
    // the point, and with no decimals there is neither point nor fraction.
    if (text.isEmpty()) {
      EXPECT_EQ(format_fixed(value, decimals).size(), 301);
    } else {
      EXPECT_EQ(format_fixed(value, decimals), text) << value;
    }
  }
}

TEST(OpenDialogFilterTest, FourEntriesJoinedWithThermalImagesFirst) {
  EXPECT_EQ(open_dialog_filter(),
            "Thermal Images (*.jpg *.jpeg *.fff *.seq *.csq);;JPEG Files (*.jpg *.jpeg);;FFF Files "
            "(*.fff);;All Files (*.*)");
}

TEST(ZoomLabelTest, RoundsToNearestWithHalvesToEven) {
  const std::vector<std::pair<double, QString>> cases = {
      {1.0, "100%"},
      {1.25 * 1.25 * 1.25, "195%"},  // 195.3125
      {0.625, "62%"},                // 62.5: the even neighbour
      {0.635, "64%"},                // 63.5 in binary is a little above: not a tie
      {0.05, "5%"},
      {20.0, "2000%"},
      {std::pow(1.1, 10), "259%"},
      {0.125, "12%"},  // 12.5 exactly
      {0.135, "14%"},
  };
  for (const auto& [zoom, text] : cases) EXPECT_EQ(zoom_label_text(zoom), text) << zoom;
}

}  // namespace
}  // namespace quarn::viewer
