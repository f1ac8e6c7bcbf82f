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
    fake().width = 10;
    fake().height = 8;
    for (int i = 0; i < 80; ++i) fake().values.push_back(i);  // value = 10 * y + x
    testing::install_measurement_fakes();
  }
  testing::FakeSdkScope scope_;
};

TEST_F(MeasurementsTest, NoCollectionOrEmptyCollectionGivesNothing) {
  ThermalImage image("/x.jpg");
  EXPECT_TRUE(image.get_measurements().empty());
  fake_measurements().collection = false;
  EXPECT_TRUE(image.get_measurements().empty());
}

TEST_F(MeasurementsTest, KindsComeInFixedOrderAndListsAreFreed) {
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

TEST_F(MeasurementsTest, SpotInsideTakesTheMatrixValueOutsideTheSdkValue) {
  auto& inside = fake_measurements().add("Spot", "in");
  inside.position = {2, 3};
  inside.value = -99;
  auto& outside = fake_measurements().add("Spot", "out");
  outside.position = {10, 3};  // x == W
  outside.value = 42.0;
  ThermalImage image("/x.jpg");
  const auto records = image.get_measurements();
  EXPECT_EQ(records[0].value, 32.0);
  EXPECT_EQ(records[0].position, (IntPair{2, 3}));
  EXPECT_EQ(records[1].value, 42.0);
}

TEST_F(MeasurementsTest, UnreadableMatrixLeavesSpotsWithSdkValuesAndAreasWithoutStatistics) {
  fake().failing_function = "ACS_ThermalImage_getValues";
  auto& spot = fake_measurements().add("Spot");
  spot.position = {1, 1};
  spot.value = 7.0;
  auto& box = fake_measurements().add("Rectangle");
  box.a = box.b = 3;
  ThermalImage image("/x.jpg");
  const auto records = image.get_measurements();
  EXPECT_EQ(records[0].value, 7.0);
  EXPECT_FALSE(records[1].min_temp);
  EXPECT_FALSE(records[1].has_min_marker);
  EXPECT_EQ(records[1].size, (IntPair{3, 3}));
}

TEST_F(MeasurementsTest, AreasGetComputedStatisticsWithBothMarkers) {
  auto& box = fake_measurements().add("Rectangle", "Bx1");
  box.position = {-2, 0};
  box.a = 5;
  box.b = 2;
  auto& empty = fake_measurements().add("Rectangle", "Bx2");
  empty.position = {1, 1};
  auto& ellipse = fake_measurements().add("Ellipse", "El1");
  ellipse.position = {5, 5};
  ellipse.a = 2;
  ellipse.b = 1;
  ThermalImage image("/x.jpg");
  const auto r = image.get_measurements();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].min_temp, 0.0);
  EXPECT_EQ(r[0].max_temp, 12.0);
  EXPECT_TRUE(r[0].has_min_marker && r[0].has_max_marker);
  EXPECT_EQ(r[0].min_marker_pos, (IntPair{0, 0}));
  EXPECT_EQ(r[0].max_marker_pos, (IntPair{2, 1}));
  EXPECT_EQ(r[0].position, (IntPair{-2, 0}));
  EXPECT_FALSE(r[1].min_temp);
  EXPECT_EQ(r[1].size, (IntPair{0, 0}));
  EXPECT_EQ(r[2].size, (IntPair{2, 1}));
  EXPECT_EQ(r[2].min_marker_pos, (IntPair{5, 4}));
}

TEST_F(MeasurementsTest, PolylinesByVertexCount) {
  fake_measurements().add("Polyline", "one").points = {{1, 1}};
  fake_measurements().add("Polyline", "segment").points = {{0, 0}, {4, 2}};
  fake_measurements().add("Polyline", "collinear").points = {{0, 0}, {2, 2}, {4, 4}};
  fake_measurements().add("Polyline", "box").points = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  ThermalImage image("/x.jpg");
  const auto r = image.get_measurements();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].points->size(), 1u);
  EXPECT_FALSE(r[0].min_temp);
  EXPECT_DOUBLE_EQ(*r[1].avg_temp, (0 + 1 + 12 + 13 + 24) / 5.0);
  EXPECT_EQ(r[2].points->size(), 3u);
  EXPECT_FALSE(r[2].min_temp);
  EXPECT_EQ(r[3].min_marker_pos, (IntPair{1, 1}));
  EXPECT_EQ(fake().count("ACS_ListPoint_free"), 4u);
}

TEST_F(MeasurementsTest, LinesUseTheSdkMarker) {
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
  EXPECT_DOUBLE_EQ(*image.get_measurements().at(0).value, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Values, References, ::testing::Values(298.15, 300.0, 250.0, 200.0, -40.0));

TEST_F(MeasurementsTest, LabelsDecodeLossilyAndANullLabelIsEmpty) {
  fake_measurements().add("Spot", "<null>");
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
  static int calls;
  calls = 0;
  sdk().ACS_MeasurementSpot_getPosition = [](const ACS_MeasurementSpot*) {
    if (++calls == 2) throw std::runtime_error("boom");
    return ACS_Point{1, 1};
  };
  ThermalImage image("/x.jpg");
  const auto r = image.get_measurements();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].label, "a");
  EXPECT_EQ(r[1].mtype, "delta");
  EXPECT_EQ(fake().count("freeSpots"), 1u);
}

}  // namespace
}  // namespace flir_sdk
