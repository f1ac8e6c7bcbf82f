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

// The name is also the key of the expected values in the reference JSON, so renaming a set here
// without the files makes the lookup throw.
struct ParameterSet {
  const char* name;
  std::function<void(ACS_ThermalParameters*)> apply;
};

// Each set changes only what it names and leaves the other stored parameters alone; as_stored
// therefore checks the file's own values.
const ParameterSet kParameterSets[] = {
    {"as_stored", [](ACS_ThermalParameters*) {}},
    {"emissivity_0.80", [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setObjectEmissivity(p, 0.80); }},
    {"distance_10m_humidity_80",
     [](ACS_ThermalParameters* p) {
       ACS_ThermalParameters_setObjectDistance(p, 10.0);
       ACS_ThermalParameters_setRelativeHumidity(p, 0.80);
     }},
};

// Each expected pixel is an array of x, y and temperature, where a NaN temperature stands for a
// pixel that has none.
void expect_pixels(ACS_ThermalImage* image, const nlohmann::json& expected) {
  for (const nlohmann::json& pixel : expected.at("pixels")) {
    const int x = pixel.at(0).get<int>();
    const int y = pixel.at(1).get<int>();
    const double temperature = number(pixel.at(2));
    const ACS_ThermalValue value = ACS_ThermalImage_getValueAt(image, x, y);
    SCOPED_TRACE("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    // NaN needs its own branch, since EXPECT_NEAR fails whenever either side is NaN. The state
    // must agree with the value: 0 without a temperature, 1 with one.
    if (std::isnan(temperature)) {
      EXPECT_TRUE(std::isnan(value.value));
      EXPECT_EQ(value.state, 0);
    } else {
      EXPECT_NEAR(value.value, temperature, kTolerance);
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
  // The size is passed in bytes, not elements: a 640 x 480 image needs 307200 * 8 = 2457600.
  ACS_ThermalImage_getValues(image, values.data(), values.size() * sizeof(double), nullptr);
  return static_cast<int>(
      std::count_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }));
}

void expect_matches(ACS_ThermalImage* image, const nlohmann::json& expected) {
  const ACS_ImageStatistics* stats = ACS_ThermalImage_getStatistics(image);
  // A fatal failure leaves only this helper, so the calling loop goes on with the next parameter
  // set.
  ASSERT_NE(stats, nullptr) << ACS_getLastErrorMessage();
  EXPECT_EQ(invalid_pixels(image), expected.at("invalid_pixels").get<int>());
  EXPECT_NEAR(ACS_ImageStatistics_getMin(stats).value, number(expected.at("min")), kTolerance);
  EXPECT_NEAR(ACS_ImageStatistics_getMax(stats).value, number(expected.at("max")), kTolerance);
  EXPECT_NEAR(ACS_ImageStatistics_getAverage(stats).value, number(expected.at("mean")), kTolerance);
  EXPECT_NEAR(ACS_ImageStatistics_getStandardDeviation(stats).value, number(expected.at("std_dev")),
              kTolerance);
  const ACS_Point hot = ACS_ImageStatistics_getHotSpot(stats);
  const ACS_Point cold = ACS_ImageStatistics_getColdSpot(stats);
  // Spot positions are compared exactly, so if several pixels share the extreme value, the engine
  // has to pick the same one as the reference.
  EXPECT_EQ(hot.x, expected.at("hot_spot").at(0).get<int>());
  EXPECT_EQ(hot.y, expected.at("hot_spot").at(1).get<int>());
  EXPECT_EQ(cold.x, expected.at("cold_spot").at(0).get<int>());
  EXPECT_EQ(cold.y, expected.at("cold_spot").at(1).get<int>());
  expect_pixels(image, expected);
}

TEST(SampleReference, EverySampleMatchesItsReferenceForEveryParameterSet) {
  QUARN_REQUIRE_SAMPLES();
  const auto samples = reference_samples();
  ASSERT_FALSE(samples.empty()) << "no reference files under " << samples_dir();
  for (const std::string& sample : samples) {
    const nlohmann::json reference = load_reference(sample);
    for (const ParameterSet& set : kParameterSets) {
      SCOPED_TRACE(sample + " / " + set.name);
      // The file is opened anew for each set, because the sets modify the image's parameters and
      // would otherwise add up: the distance set would run with emissivity 0.80.
      ImagePtr image = open_file(samples_dir() / sample);
      ASSERT_TRUE(image) << ACS_getLastErrorMessage();
      EXPECT_EQ(ACS_ThermalImage_getWidth(image.get()), reference.at("width").get<int>());
      EXPECT_EQ(ACS_ThermalImage_getHeight(image.get()), reference.at("height").get<int>());
      set.apply(ACS_ThermalImage_getThermalParameters(image.get()));
      // The setters' outcome is not looked at inside apply, so a rejected parameter shows up only
      // here, before it could pass for a temperature mismatch.
      ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
      expect_matches(image.get(), reference.at(set.name));
    }
  }
}

}  // namespace
}  // namespace quarn::test
