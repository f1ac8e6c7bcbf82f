// Every real sample against its reference temperatures, for each parameter
// set of the reference files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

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

// Pixels whose signal lies outside the Planck curve (very cold scenes at low
// emissivity) have no temperature; statistics are over the others, and the
// reference counts them as invalid.
int invalid_pixels(const ACS_ThermalImage* image) {
  const size_t count =
      static_cast<size_t>(ACS_ThermalImage_getWidth(image)) * ACS_ThermalImage_getHeight(image);
  std::vector<double> values(count);
  ACS_ThermalImage_getValues(image, values.data(), values.size() * sizeof(double), nullptr);
  return static_cast<int>(
      std::count_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }));
}

void expect_matches(ACS_ThermalImage* image, const JsonValue& expected) {
  const ACS_ImageStatistics* stats = ACS_ThermalImage_getStatistics(image);
  ASSERT_NE(stats, nullptr) << ACS_getLastErrorMessage();
  EXPECT_EQ(invalid_pixels(image), expected["invalid_pixels"].number);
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
