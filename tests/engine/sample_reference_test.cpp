// Every real sample against its reference temperatures, for each parameter
// set of the reference files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "atlas_c_sdk.h"
#include "engine_sample_support.h"

namespace quarn::test {
namespace {

constexpr double kTolerance = 0.01;  // degrees Celsius

struct ParameterSet {
  const char* name;
  std::function<void(ACS_ThermalParameters*)> apply;
};

const ParameterSet kParameterSets[] = {
    {"as_stored", [](ACS_ThermalParameters*) {}},
    {"emissivity_0.80", [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setObjectEmissivity(p, 0.80); }},
    {"distance_10m_humidity_80",
     [](ACS_ThermalParameters* p) {
       ACS_ThermalParameters_setObjectDistance(p, 10.0);
       ACS_ThermalParameters_setRelativeHumidity(p, 0.80);
     }},
};

void expect_pixels(ACS_ThermalImage* image, const JsonValue& expected) {
  for (const JsonValue& pixel : expected["pixels"].items) {
    const int x = static_cast<int>(pixel[0].number);
    const int y = static_cast<int>(pixel[1].number);
    const ACS_ThermalValue value = ACS_ThermalImage_getValueAt(image, x, y);
    SCOPED_TRACE("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    if (std::isnan(pixel[2].number)) {
      EXPECT_TRUE(std::isnan(value.value));
      EXPECT_EQ(value.state, 0);
    } else {
      EXPECT_NEAR(value.value, pixel[2].number, kTolerance);
      EXPECT_EQ(value.state, 1);
    }
  }
}

// Where the signal of a pixel lies outside the Planck curve (very cold scenes
// at low emissivity) the reference gives NaN for it and for its statistics;
// the engine marks the pixel invalid and leaves it out of the statistics.
void expect_statistics_over_valid_pixels(const ACS_ImageStatistics* stats, const JsonValue& expected) {
  const double min = ACS_ImageStatistics_getMin(stats).value;
  const double max = ACS_ImageStatistics_getMax(stats).value;
  for (const JsonValue& pixel : expected["pixels"].items) {
    if (std::isnan(pixel[2].number)) continue;
    EXPECT_LE(min, pixel[2].number);
    EXPECT_GE(max, pixel[2].number);
  }
}

void expect_matches(ACS_ThermalImage* image, const JsonValue& expected) {
  const ACS_ImageStatistics* stats = ACS_ThermalImage_getStatistics(image);
  ASSERT_NE(stats, nullptr) << ACS_getLastErrorMessage();
  if (std::isnan(expected["min"].number)) {
    expect_statistics_over_valid_pixels(stats, expected);
    return expect_pixels(image, expected);
  }
  EXPECT_NEAR(ACS_ImageStatistics_getMin(stats).value, expected["min"].number, kTolerance);
  EXPECT_NEAR(ACS_ImageStatistics_getMax(stats).value, expected["max"].number, kTolerance);
  EXPECT_NEAR(ACS_ImageStatistics_getAverage(stats).value, expected["mean"].number, kTolerance);
  EXPECT_NEAR(ACS_ImageStatistics_getStandardDeviation(stats).value, expected["std_dev"].number, kTolerance);
  const ACS_Point hot = ACS_ImageStatistics_getHotSpot(stats);
  const ACS_Point cold = ACS_ImageStatistics_getColdSpot(stats);
  EXPECT_EQ(hot.x, expected["hot_spot"][0].number);
  EXPECT_EQ(hot.y, expected["hot_spot"][1].number);
  EXPECT_EQ(cold.x, expected["cold_spot"][0].number);
  EXPECT_EQ(cold.y, expected["cold_spot"][1].number);
  expect_pixels(image, expected);
}

TEST(SampleReference, EverySampleMatchesItsReferenceForEveryParameterSet) {
  QUARN_REQUIRE_SAMPLES();
  const auto samples = reference_samples();
  ASSERT_FALSE(samples.empty()) << "no reference files under " << samples_dir();
  for (const std::string& sample : samples) {
    const JsonValue reference = load_reference(sample);
    for (const ParameterSet& set : kParameterSets) {
      SCOPED_TRACE(sample + " / " + set.name);
      ImagePtr image = open_file(samples_dir() / sample);
      ASSERT_TRUE(image) << ACS_getLastErrorMessage();
      EXPECT_EQ(ACS_ThermalImage_getWidth(image.get()), reference["width"].number);
      EXPECT_EQ(ACS_ThermalImage_getHeight(image.get()), reference["height"].number);
      set.apply(ACS_ThermalImage_getThermalParameters(image.get()));
      ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
      expect_matches(image.get(), reference[set.name]);
    }
  }
}

}  // namespace
}  // namespace quarn::test
