// The radiometric model against the published test vectors, its round trip,
// the temperature table and unit conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "api/unit_codes.h"
#include "base/engine_error.h"
#include "core/image_data.h"
#include "radiometry/radiometric_model.h"
#include "radiometry/temperature_table.h"
#include "radiometry/temperature_unit.h"

namespace quarn {
namespace {

// Checks the conversion chain from raw count to temperature and back. A RadiometricModel is built
// from a calibration and object parameters and works in kelvin; build_temperature_table evaluates
// it for the whole count range in a chosen unit, and ImageData holds such a table and replaces it
// when its inputs change. The expected numbers are fixed constants, so a change in the formulas
// shows up here even if forward and inverse still agree with each other.
Calibration sc660() {
  return ImageData::default_calibration();
}

// The values are positional, so reordering the fields of ObjectParameters would change their
// meaning without a compile error. The three temperatures are equal, 293.15 K or 20 C.
ObjectParameters vector_a() {
  return ObjectParameters{0.95, 1.0, 293.15, 293.15, 293.15, 1.0, 0.5};
}

// Three different temperatures, 15, 25 and 30 C, expose terms that were swapped, which the equal
// ones in vector_a would hide.
ObjectParameters vector_b() {
  return ObjectParameters{0.9, 10.0, 288.15, 298.15, 303.15, 0.8, 0.6};
}

double celsius(double kelvin) {
  return kelvin - kZeroCelsiusInKelvin;
}

TEST(RadiometricModel, MatchesThePublishedVectors) {
  const RadiometricModel a(sc660(), vector_a());
  EXPECT_NEAR(a.atmospheric_transmission(), 0.9939431, 1e-7);
  EXPECT_NEAR(celsius(a.raw_to_kelvin(17952)), 22.93153, 1e-5);
  EXPECT_NEAR(celsius(a.raw_to_kelvin(18604)), 26.62502, 1e-5);
  EXPECT_NEAR(celsius(a.raw_to_kelvin(19256)), 30.18363, 1e-5);

  const RadiometricModel b(sc660(), vector_b());
  EXPECT_NEAR(b.atmospheric_transmission(), 0.9761470, 1e-7);
  EXPECT_NEAR(celsius(b.raw_to_kelvin(46000)), 150.8537, 1e-4);
  EXPECT_NEAR(b.kelvin_to_raw(60.0 + kZeroCelsiusInKelvin), 23880.05, 1e-2);

  Calibration s3;
  s3.planck = {21546.203, 1507.2, 1.0, -6331.0, 0.016229488};
  const RadiometricModel c(s3, vector_a());
  // Worked through: 21546.203 / 0.016229488 / (exp(1507.2 / 298.15) - 1.0) + 6331 is about
  // 14850.4. The negative fourth constant is subtracted and so raises the signal.
  EXPECT_NEAR(c.blackbody_signal(25.0 + kZeroCelsiusInKelvin), 14850.42, 1e-2);
  EXPECT_NEAR(celsius(c.blackbody_temperature(14976)), 25.860, 1e-3);
}

TEST(RadiometricModel, ForwardAndInverseAreExactInverses) {
  for (const ObjectParameters& p : {vector_a(), vector_b()}) {
    const RadiometricModel model(sc660(), p);
    // The counts start at 12000, well above the low region where the model returns NaN and no
    // round trip exists.
    for (double raw : {12000.0, 18604.0, 30000.0, 57000.0}) {
      EXPECT_NEAR(model.kelvin_to_raw(model.raw_to_kelvin(raw)), raw, 1e-6);
    }
  }
}

TEST(RadiometricModel, SignalBelowThePlanckCurveIsNaN) {
  const RadiometricModel model(sc660(), vector_a());
  // Too small a signal gives NaN, neither an exception nor a clamped value, so callers need isnan;
  // ordinary comparisons with NaN are false.
  EXPECT_TRUE(std::isnan(model.raw_to_kelvin(0)));
  EXPECT_TRUE(std::isnan(model.raw_to_kelvin(7000)));  // below -O
}

TEST(RadiometricModel, ZeroDistanceMeansNoAtmosphere) {
  ObjectParameters p = vector_a();
  p.distance_m = 0.0;
  EXPECT_DOUBLE_EQ(RadiometricModel(sc660(), p).atmospheric_transmission(), 1.0);
}

TEST(TemperatureTable, HoldsEveryCountInTheRequestedUnit) {
  const RadiometricModel model(sc660(), vector_a());
  std::vector<double> celsius_table, fahrenheit_table, kelvin_table;
  build_temperature_table(model, TemperatureUnit::celsius, celsius_table);
  build_temperature_table(model, TemperatureUnit::fahrenheit, fahrenheit_table);
  build_temperature_table(model, TemperatureUnit::kelvin, kelvin_table);
  // One entry for each 16-bit value lets a raw count index the table without a range check.
  ASSERT_EQ(celsius_table.size(), 65536u);
  EXPECT_NEAR(celsius_table[18604], 26.62502, 1e-5);
  EXPECT_NEAR(fahrenheit_table[18604], 26.62502 * 1.8 + 32.0, 1e-5);
  EXPECT_NEAR(kelvin_table[18604], 26.62502 + 273.15, 1e-5);
  // Starts at 9000 because NaN entries at the low end would fail the comparison, and stops before
  // 65535 because raw + 1 must stay inside the table.
  for (size_t raw = 9000; raw < 65535; ++raw) ASSERT_LT(celsius_table[raw], celsius_table[raw + 1]) << raw;
}

TEST(TemperatureUnit, ConvertsBothWaysAndRejectsUnknownCodes) {
  struct Case {
    TemperatureUnit unit;
    double kelvin, value;
  };
  for (const Case& c :
       {Case{TemperatureUnit::celsius, 273.15, 0.0}, Case{TemperatureUnit::fahrenheit, 233.15, -40.0},
        Case{TemperatureUnit::fahrenheit, 373.15, 212.0}, Case{TemperatureUnit::kelvin, 300.0, 300.0}}) {
    EXPECT_NEAR(kelvin_to_unit(c.kelvin, c.unit), c.value, 1e-9);
    EXPECT_NEAR(unit_to_kelvin(c.value, c.unit), c.kelvin, 1e-9);
  }
  EXPECT_EQ(temperature_unit_from_code(ACS_FAHRENHEIT), TemperatureUnit::fahrenheit);
  // Codes on both sides of the valid range must throw instead of being cast to an enum value that
  // does not exist.
  EXPECT_THROW(temperature_unit_from_code(3), EngineError);
  EXPECT_THROW(temperature_unit_from_code(-1), EngineError);
}

TEST(ImageDataTable, IsRebuiltOnlyWhenParametersOrUnitChange) {
  ImageData image = ImageData::blank(2, 2);
  const uint64_t start = image.table_revision();
  const double* first = image.temperature_table().data();
  image.set_unit(TemperatureUnit::celsius);  // unchanged
  image.set_parameters(image.parameters());  // unchanged
  // The revision is checked along with the pointer, since a rebuild into the same buffer would
  // leave the pointer unchanged.
  EXPECT_EQ(image.table_revision(), start);
  EXPECT_EQ(image.temperature_table().data(), first);

  ObjectParameters p = image.parameters();
  p.emissivity = 0.5;
  image.set_parameters(p);
  EXPECT_NE(image.table_revision(), start);
  // A fresh baseline keeps the unit change from being credited with the revision step made by the
  // parameters.
  const uint64_t after_parameters = image.table_revision();
  image.set_unit(TemperatureUnit::kelvin);
  EXPECT_NE(image.table_revision(), after_parameters);
  // The image is in kelvin by now, so 300.0 is read as kelvin in both directions.
  EXPECT_NEAR(image.raw_to_temperature(image.temperature_to_raw(300.0)), 300.0, 1e-9);
}

}  // namespace
}  // namespace quarn
