/*
 * Checks the edits ThermalImage makes to an image's measurements, and the automatic labelling of a
 * file, against a faked SDK. A test seeds the fake store or sets a failure, runs an edit, then
 * looks at two kinds of evidence: the shapes left in fake_measurements() and the calls, arguments
 * and labels recorded in fake(). Seeding with add() records no call, so shapes put there by a test
 * do not disturb the call counts or the order checks.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_sdk.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/thermal_image.h"
#include "measurement_fakes.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::fake_measurements;

class EditingTest : public ::testing::Test {
 protected:
  // scope_ is a member, so it is built before this body runs and the fakes go in over a live
  // scope.
  EditingTest() { testing::install_measurement_fakes(); }
  testing::FakeSdkScope scope_;
};

TEST_F(EditingTest, AddSpotSetsALabelOnlyWhenGiven) {
  ThermalImage image("/x.jpg");
  const int32_t first = image.add_spot(3, 4);
  EXPECT_EQ(fake().count("setLabel"), 0u);
  const int32_t second = image.add_spot(5, 6, "Sp9");
  EXPECT_EQ(fake().labels_set, std::vector<std::string>{"Sp9"});
  EXPECT_NE(first, second);
  // The returned id is that of the newest shape; the store numbers from 100, so the two spots are
  // 100 and 101.
  EXPECT_EQ(fake_measurements().shapes.back().id, second);
}

TEST_F(EditingTest, AddPolylineWithOnePointFailsBeforeTheCollection) {
  ThermalImage image("/x.jpg");
  // Drops whatever opening the image recorded, so the empty check at the end covers add_polyline
  // alone.
  fake().calls.clear();
  try {
    image.add_polyline({{1, 1}});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Polyline requires at least 2 points");
  }
  EXPECT_TRUE(fake().calls.empty());
}

TEST_F(EditingTest, PolylinePointListsAreReleasedAfterUse) {
  ThermalImage image("/x.jpg");
  image.add_polyline({{1, 1}, {5, 5}}, true, true, "Pl1");
  // The inner add runs before the move, so the point counts arrive as 2, 2, 1, and three lists are
  // created in all.
  image.move_polyline(image.add_polyline({{0, 0}, {1, 1}}), {{2, 2}});  // one point passes on
  EXPECT_EQ(fake().count("ACS_ListPoint_create"), 3u);
  EXPECT_EQ(fake().count("ACS_ListPoint_free"), 3u);
  EXPECT_EQ(fake().int_args["addPoints"], (std::vector<int64_t>{2, 2, 1}));
  // movePolyline must not be the last recorded call: the list it was given is released after it,
  // not before.
  EXPECT_LT(fake().index_of("movePolyline"), static_cast<long>(fake().calls.size()) - 1);
}

// The list is created before addPolyline fails, so the error path has to free it, exactly once.
TEST_F(EditingTest, AddPolylineErrorStillReleasesTheList) {
  fake().failing_function = "addPolyline";
  ThermalImage image("/x.jpg");
  EXPECT_THROW(image.add_polyline({{1, 1}, {2, 2}}), FLIRSDKError);
  EXPECT_EQ(fake().count("ACS_ListPoint_free"), 1u);
}

TEST_F(EditingTest, SetLabelRejectsLinesAndDeltasAfterFetchingTheCollection) {
  ThermalImage image("/x.jpg");
  for (const std::string kind : {"line", "delta"}) {
    fake().calls.clear();
    try {
      image.set_measurement_label(kind, 1, "x");
      FAIL();
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot set label for measurement type: " + kind);
    }
    // The single recorded call shows that the kind is refused after the collection is fetched but
    // before any shape is looked up.
    EXPECT_EQ(fake().calls, std::vector<std::string>{"getMeasurements"});
  }
}

TEST_F(EditingTest, SetLabelSetsEvenTheEmptyLabelAndReportsMissingShapes) {
  const int32_t id = fake_measurements().add("Ellipse", "El1").id;
  ThermalImage image("/x.jpg");
  image.set_measurement_label("ellipse", id, "");
  EXPECT_EQ(fake().labels_set, std::vector<std::string>{""});
  try {
    // Store ids start at 100, so 77 can match no shape.
    image.set_measurement_label("spot", 77, "a");
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Measurement spot id=77 not found");
  }
}

TEST_F(EditingTest, OffsetOfAMissingPolyline) {
  ThermalImage image("/x.jpg");
  try {
    image.offset_polyline(12, 1, 1);
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Polyline id=12 not found");
  }
}

TEST_F(EditingTest, NoCollectionMakesEveryEditFail) {
  // Makes the getMeasurements fake return null, which the edits must turn into an error.
  fake_measurements().collection = false;
  ThermalImage image("/x.jpg");
  try {
    image.add_spot(1, 1);
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Cannot access measurements for this image");
  }
  EXPECT_THROW(image.remove_all_measurements(), FLIRSDKError);
}

TEST_F(EditingTest, ReferenceValueChangesOnlyTheFirstOrAddsAnUnlabelledOne) {
  ThermalImage image("/x.jpg");
  image.set_temperature_unit(TemperatureUnit::KELVIN);
  // No reference exists yet, so this call adds one; the later call with 30.0 finds it and changes
  // its value instead.
  image.set_reference_value(25.0);
  ASSERT_EQ(fake_measurements().shapes.size(), 1u);
  EXPECT_EQ(fake_measurements().shapes[0].label, "");
  EXPECT_EQ(fake().double_args["addReference.unit"], std::vector<double>{0});
  fake_measurements().add("Reference").value = 1.0;
  image.set_reference_value(30.0);
  EXPECT_EQ(fake_measurements().shapes[0].value, 30.0);
  EXPECT_EQ(fake_measurements().shapes[1].value, 1.0);
  // One release for each set_reference_value call, including the first, whose list was empty but
  // not null.
  EXPECT_EQ(fake().count("freeReferences"), 2u);
}

TEST_F(EditingTest, RemoveAllTakesDeltasFirstAndLeavesLines) {
  fake_measurements().add("Spot");
  fake_measurements().add("Line");
  fake_measurements().add("Delta");
  fake_measurements().add("Reference");
  ThermalImage image("/x.jpg");
  image.remove_all_measurements();
  // index_of gives -1 for a call that was not made, so a missing removeDelta would pass this
  // check; the removed flags below rule that out.
  EXPECT_LT(fake().index_of("removeDelta"), fake().index_of("removeSpot"));
  EXPECT_LT(fake().index_of("removeSpot"), fake().index_of("removeReference"));
  EXPECT_EQ(fake().index_of("removeLine"), -1);
  EXPECT_FALSE(fake_measurements().shapes[1].removed);
  EXPECT_TRUE(fake_measurements().shapes[0].removed && fake_measurements().shapes[2].removed &&
              fake_measurements().shapes[3].removed);
}

// Spots 1 and 3 are taken, so the unlabelled spot gets the gap, Sp2. A rectangle labelled with the
// bare number 1 becomes Bx1.
TEST_F(EditingTest, StandardLabelsFillGapsAndSaveInPlace) {
  fake_measurements().add("Spot", "Sp1");
  fake_measurements().add("Spot", "Sp3");
  fake_measurements().add("Spot", "");
  fake_measurements().add("Rectangle", "1");
  fake_measurements().add("Line", "");  // cannot be relabelled; left alone
  // Static because the lambda below is stored as a plain function pointer and so cannot capture
  // locals; cleared because statics outlive a repeated run of the test.
  static std::string saved_to;
  static int32_t saved_format;
  saved_to.clear();
  sdk().ACS_ThermalImage_saveAs = [](ACS_ThermalImage*, const ACS_NativeChar* path, int32_t format) {
    saved_to = path;
    saved_format = format;
  };
  EXPECT_TRUE(auto_assign_measurement_labels("/data/f.jpg"));
  EXPECT_EQ(fake_measurements().shapes[2].label, "Sp2");
  EXPECT_EQ(fake_measurements().shapes[3].label, "Bx1");
  EXPECT_EQ(fake_measurements().shapes[4].label, "");
  EXPECT_EQ(saved_to, "/data/f.jpg");
  EXPECT_EQ(saved_format, 0);
  EXPECT_EQ(fake().count("ACS_ThermalImage_free"), 1u);
}

TEST_F(EditingTest, StandardLabelsReturnFalseWhenNothingChangesOrTheFileFails) {
  fake_measurements().add("Spot", "Spot 2");  // begins with Sp: stays
  sdk().ACS_ThermalImage_saveAs = [](ACS_ThermalImage*, const ACS_NativeChar*, int32_t) {
    FAIL() << "saved";
  };
  EXPECT_FALSE(auto_assign_measurement_labels("/data/f.jpg"));
  // A file that cannot be opened gives false rather than an exception. The failure stays set for
  // the empty path below, which must still throw.
  fake().failing_function = "ACS_ThermalImage_openFromMemory";
  EXPECT_FALSE(auto_assign_measurement_labels("/data/missing.jpg"));
  EXPECT_THROW(auto_assign_measurement_labels(""), std::invalid_argument);
}

}  // namespace
}  // namespace flir_sdk
