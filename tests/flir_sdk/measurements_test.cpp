/*
 * Checks how get_measurements turns the engine's measurement collection into records, with fakes
 * in place of the engine. The fixture sets up a small image and installs the fake functions; a
 * test then fills fake_measurements(), opens a ThermalImage and compares the records with what it
 * put in. The call counts kept by fake() show that lists are freed and that no needless reads
 * happen.
 */
#include <gtest/gtest.h>

#include "fake_sdk.h"
#include "flir_sdk/thermal_image.h"
#include "measurement_fakes.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::fake_measurements;

class MeasurementsTest : public ::testing::Test {
 protected:
  MeasurementsTest() {
    // Width, height and the number of values have to agree: 10 * 8 = 80, stored row by row.
    fake().width = 10;
    fake().height = 8;
    for (int i = 0; i < 80; ++i) fake().values.push_back(i);  // value = 10 * y + x
    testing::install_measurement_fakes();
  }
  // As a member it is built before the constructor body fills the fakes, and it outlives the
  // images made inside a test body.
  testing::FakeSdkScope scope_;
};

TEST_F(MeasurementsTest, NoCollectionOrEmptyCollectionGivesNothing) {
  ThermalImage image("/x.jpg");
  EXPECT_TRUE(image.get_measurements().empty());
  // The first check had a collection without entries; this one takes the collection itself away.
  fake_measurements().collection = false;
  EXPECT_TRUE(image.get_measurements().empty());
}

TEST_F(MeasurementsTest, KindsComeInFixedOrderAndListsAreFreed) {
  // Added in nearly the reverse of the expected order, so records returned in order of insertion
  // would fail.
  fake_measurements().add("Reference", "R1").value = 30.0;
  fake_measurements().add("Delta", "Dt1").value = 1.5;
  fake_measurements().add("Spot", "Sp1").position = {2, 3};
  fake_measurements().add("Rectangle", "Bx1");
  ThermalImage image("/x.jpg");
  const auto records = image.get_measurements();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].mtype, "spot");
  EXPECT_EQ(records[1].mtype, "rectangle");
  EXPECT_EQ(records[2].mtype, "delta");
  EXPECT_EQ(records[3].mtype, "reference");
  EXPECT_EQ(records[0].label, "Sp1");
  EXPECT_EQ(records[0].mid, 102);
  EXPECT_EQ(fake().count("freeSpots"), 1u);
  EXPECT_EQ(fake().count("freeDeltas"), 1u);
}

TEST_F(MeasurementsTest, SpotsTakeTheEnginesValue) {
  auto& spot = fake_measurements().add("Spot", "in");
  spot.position = {2, 3};
  // The pixel at (2, 3) holds 32 and no pixel is negative, so -99 can only come from the engine's
  // value.
  spot.value = -99;
  ThermalImage image("/x.jpg");
  const auto records = image.get_measurements();
  EXPECT_EQ(records[0].value, -99.0);
  EXPECT_EQ(records[0].position, (IntPair{2, 3}));
}

// Areas and polylines take the engine's values, by the coverage rule its
// deltas use too, and never read the temperature matrix for them.
TEST_F(MeasurementsTest, AreasAndPolylinesTakeTheEnginesValuesWithBothMarkers) {
  auto& box = fake_measurements().add("Rectangle", "Bx1");
  box.position = {-2, 0};
  box.a = 5;
  box.b = 2;
  // These are the true figures of the clipped box: columns 0..2 of rows 0..1 hold 0, 1, 2, 10, 11
  // and 12, with an average of 36 / 6 = 6.
  box.values = ACS_ShapeValues{{0.0, 0, 1}, {12.0, 0, 1}, {6.0, 0, 1}, {0, 0}, {2, 1}};
  // Gets no values, as an area beside the image. Its record must still carry label and geometry,
  // with temperatures and markers left empty.
  auto& outside = fake_measurements().add("Ellipse", "El1");
  outside.position = {50, 50};
  outside.a = 2;
  outside.b = 1;
  auto& polyline = fake_measurements().add("Polyline", "Pl1");
  polyline.points = {{0, 0}, {4, 2}};
  // The samples 0, 1, 12, 13 and 24 average 50 / 5 = 10.
  polyline.values = ACS_ShapeValues{{0.0, 0, 1}, {24.0, 0, 1}, {10.0, 0, 1}, {0, 0}, {4, 2}};
  ThermalImage image("/x.jpg");
  const auto r = image.get_measurements();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].min_temp, 0.0);
  EXPECT_EQ(r[0].max_temp, 12.0);
  EXPECT_EQ(r[0].avg_temp, 6.0);
  EXPECT_TRUE(r[0].has_min_marker && r[0].has_max_marker);
  EXPECT_EQ(r[0].min_marker_pos, (IntPair{0, 0}));
  EXPECT_EQ(r[0].max_marker_pos, (IntPair{2, 1}));
  EXPECT_EQ(r[0].position, (IntPair{-2, 0}));
  EXPECT_EQ(r[0].size, (IntPair{5, 2}));
  EXPECT_FALSE(r[1].min_temp) << "covers no pixel of the image";
  EXPECT_FALSE(r[1].has_min_marker);
  EXPECT_EQ(r[1].size, (IntPair{2, 1}));
  EXPECT_EQ(r[2].avg_temp, 10.0);
  EXPECT_EQ(r[2].max_marker_pos, (IntPair{4, 2}));
  EXPECT_EQ(r[2].points->size(), 2u);
  EXPECT_EQ(fake().count("ACS_ListPoint_free"), 1u);
  EXPECT_EQ(fake().count("ACS_ThermalImage_getValues"), 0u);
}

TEST_F(MeasurementsTest, LinesUseTheSdkMarker) {
  // No values are set here, so the figures expected below are those of the installed fakes.
  fake_measurements().add("Line", "Li1");
  ThermalImage image("/x.jpg");
  const auto r = image.get_measurements();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].min_temp, 1.0);
  EXPECT_EQ(r[0].max_temp, 9.0);
  EXPECT_EQ(r[0].avg_temp, 5.0);
  EXPECT_TRUE(r[0].has_min_marker);
  EXPECT_FALSE(r[0].has_max_marker);
  EXPECT_EQ(r[0].min_marker_pos, (IntPair{7, 8}));
  EXPECT_FALSE(r[0].max_marker_pos) << "not read when the marker is off";
}

// The engine answers references in the image's current unit; the access
// layer passes the value on unchanged (298.15 in kelvin stays 298.15, 250 in
// degrees Celsius or Fahrenheit stays 250).
class References : public MeasurementsTest, public ::testing::WithParamInterface<double> {};

TEST_P(References, ValueComesInTheImageUnitUnchanged) {
  fake_measurements().add("Reference", "R").value = GetParam();
  ThermalImage image("/x.jpg");
  // at() throws on an empty list, which fails the test cleanly where an index would read past the
  // end.
  EXPECT_DOUBLE_EQ(*image.get_measurements().at(0).value, GetParam());
}

// Subtracting 273.15 on the way would turn 298.15 into 25 and fail. -40 reads the same in Celsius
// and Fahrenheit, so it alone would not expose a mix-up of those two.
INSTANTIATE_TEST_SUITE_P(Values, References, ::testing::Values(298.15, 300.0, 250.0, 200.0, -40.0));

TEST_F(MeasurementsTest, LabelsDecodeLossilyAndANullLabelIsEmpty) {
  fake_measurements().add("Spot", "<null>");
  // The byte FF never occurs in UTF-8, so it is replaced by U+FFFD, which is EF BF BD when
  // encoded.
  fake_measurements().add("Spot", "Sp\xFF");
  ThermalImage image("/x.jpg");
  const auto r = image.get_measurements();
  EXPECT_EQ(r[0].label, "");
  EXPECT_EQ(r[1].label, "Sp\xEF\xBF\xBD");
}

TEST_F(MeasurementsTest, FailureInOneKindKeepsItsEarlierRecordsAndGoesOn) {
  fake_measurements().add("Spot", "a").position = {1, 1};
  fake_measurements().add("Spot", "b").position = {1, 1};
  fake_measurements().add("Delta", "d");
  // Static because a lambda that captures cannot become a plain function pointer. It is reset by
  // hand since it keeps its value if the test runs again in the same process.
  static int calls;
  calls = 0;
  sdk().ACS_MeasurementSpot_getPosition = [](const ACS_MeasurementSpot*) {
    // Fails on the second spot only, and with a plain runtime_error, so the recovery must not
    // depend on the SDK's own error type.
    if (++calls == 2) throw std::runtime_error("boom");
    return ACS_Point{1, 1};
  };
  ThermalImage image("/x.jpg");
  const auto r = image.get_measurements();
  // Spot "a" was complete before the failure and stays, "b" is dropped, and the deltas are still
  // read.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].label, "a");
  EXPECT_EQ(r[1].mtype, "delta");
  // The spot list is freed once although reading it was cut short.
  EXPECT_EQ(fake().count("freeSpots"), 1u);
}

}  // namespace
}  // namespace flir_sdk
