// Measurement shapes through the C interface: the camera's stored tools, and
// editing on an image made by size.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "atlas_c_sdk.h"
#include "engine_sample_support.h"

using namespace quarn::test;

namespace {

// Copies the text into a std::string before freeing the ACS_String, since getLabel leaves the
// caller to free what it returns. A null result reads as an empty label.
std::string label_of(ACS_MeasurementShape* shape) {
  ACS_String* text = ACS_MeasurementShape_getLabel(shape);
  std::string label = text ? ACS_String_get(text) : "";
  ACS_String_free(text);
  return label;
}

ImagePtr created(int w, int h) {
  return ImagePtr(ACS_ThermalImage_create(w, h));
}

}  // namespace

// Each case gives a file, the number of spots and rectangles it must hold, and the geometry of its
// first rectangle. The shapes are read through the lists of one measurements handle per image.
TEST(MeasurementApi, StoredToolsOfRealFilesWithTheirGeometry) {
  QUARN_REQUIRE_SAMPLES();
  struct Case {
    const char* file;
    size_t spots;
    size_t boxes;
    // Position, then width and height. Compared only when boxes is not zero, so the files without
    // a rectangle leave it empty.
    ACS_Rectangle first_box;
  };
  for (Case c :
       {Case{"sc660_IR_2412.jpg", 0, 1, {210, 157, 219, 166}},
        Case{"t640_FLIR_T640.jpg", 0, 1, {64, 98, 313, 279}}, Case{"a320_file-20171218-161159.jpg", 1, 0, {}},
        Case{"e40_FLIR8565.jpg", 1, 0, {}}, Case{"a645sc_img_1.jpg", 0, 0, {}}}) {
    SCOPED_TRACE(c.file);
    auto image = open_file(samples_dir() / c.file);
    ASSERT_NE(image, nullptr);
    ACS_Measurements* measurements = ACS_ThermalImage_getMeasurements(image.get());
    ASSERT_NE(measurements, nullptr);
    ACS_ListMeasurementSpot* spots = ACS_Measurements_getAllSpots(measurements);
    // Must stop the test on a mismatch: the loop below indexes the list up to the expected count,
    // not up to the list's own size.
    ASSERT_EQ(ACS_ListMeasurementSpot_size(spots), c.spots);
    for (size_t i = 0; i < c.spots; ++i) {
      ACS_MeasurementSpot* spot = ACS_ListMeasurementSpot_item(spots, i);
      ACS_Point p = ACS_MeasurementSpot_getPosition(spot);
      // The engine's spot value is the temperature of its pixel.
      EXPECT_DOUBLE_EQ(ACS_MeasurementSpot_getValue(spot).value,
                       ACS_ThermalImage_getValueAt(image.get(), p.x, p.y).value);
    }
    ACS_ListMeasurementSpot_free(spots);
    ACS_ListMeasurementRectangle* boxes = ACS_Measurements_getAllRectangles(measurements);
    ASSERT_EQ(ACS_ListMeasurementRectangle_size(boxes), c.boxes);
    if (c.boxes) {
      ACS_MeasurementRectangle* box = ACS_ListMeasurementRectangle_item(boxes, 0);
      ACS_Point p = ACS_MeasurementRectangle_getPosition(box);
      // The size is read through the area view of the rectangle, while the position comes from the
      // rectangle itself.
      ACS_MeasurementArea* area = ACS_MeasurementRectangle_asMeasurementArea(box);
      EXPECT_EQ(
          (std::array{p.x, p.y, ACS_MeasurementArea_getWidth(area), ACS_MeasurementArea_getHeight(area)}),
          (std::array{c.first_box.x, c.first_box.y, c.first_box.width, c.first_box.height}));
    }
    ACS_ListMeasurementRectangle_free(boxes);
  }
}

// Takes one collection through its editing calls. The ids read right after adding are what find,
// move and remove use later, while the pointers from the add calls show whether an edit reached
// the same shape.
TEST(MeasurementApi, AddFindMoveRelabelRemove) {
  auto image = created(40, 30);
  ASSERT_NE(image, nullptr);
  ACS_Measurements* m = ACS_ThermalImage_getMeasurements(image.get());
  ACS_MeasurementSpot* spot = ACS_Measurements_addSpot(m, 3, 4);
  ACS_MeasurementRectangle* box = ACS_Measurements_addRectangle(m, 1, 2, 10, 5, true, false);
  ACS_MeasurementEllipse* ellipse = ACS_Measurements_addEllipse(m, 20, 15, 4, 3, true, true);
  int32_t spot_id = ACS_MeasurementShape_getId(ACS_MeasurementSpot_asMeasurementShape(spot));
  int32_t box_id = ACS_MeasurementShape_getId(ACS_MeasurementRectangle_asMeasurementShape(box));
  int32_t ellipse_id = ACS_MeasurementShape_getId(ACS_MeasurementEllipse_asMeasurementShape(ellipse));
  EXPECT_NE(spot_id, box_id);
  EXPECT_NE(box_id, ellipse_id);

  EXPECT_EQ(ACS_Measurements_findSpot(m, spot_id), spot);
  EXPECT_EQ(ACS_Measurements_findSpot(m, box_id), nullptr) << "ids are looked up per kind";
  ACS_Measurements_moveSpot(m, spot_id, 7, 8);
  // The move works in place: the pointer returned by addSpot already shows the new position.
  EXPECT_EQ(ACS_MeasurementSpot_getPosition(spot).x, 7);
  // No spot is expected under this id, so the move has to report the failure through the last
  // error code.
  ACS_Measurements_moveSpot(m, 999, 1, 1);
  EXPECT_NE(ACS_getLastErrorCode(), 0);

  ACS_MeasurementShape_setLabel(ACS_MeasurementEllipse_asMeasurementShape(ellipse), "El1");
  // Set through the pointer but read back through a lookup by id, so both must lead to the same
  // ellipse.
  EXPECT_EQ(label_of(ACS_MeasurementEllipse_asMeasurementShape(ACS_Measurements_findEllipse(m, ellipse_id))),
            "El1");

  ACS_ListPoint* points = ACS_ListPoint_create();
  ACS_Point two[] = {{0, 0}, {4, 2}};
  ACS_ListPoint_addPoints(points, two, 2);
  ACS_MeasurementPolyline* line = ACS_Measurements_addPolyline(m, points, true, true);
  // Freed before the polyline is moved and read, so the polyline must not depend on the caller's
  // list.
  ACS_ListPoint_free(points);
  ASSERT_NE(line, nullptr);
  ACS_MeasurementPolyline_offsetPolyline(line, 1, 1);
  ACS_ListPoint* moved = ACS_MeasurementPolyline_getPolylinePoints(line);
  // The second vertex (4, 2) shifted by (1, 1) is (5, 3).
  EXPECT_EQ(ACS_ListPoint_item(moved, 1).x, 5);
  ACS_ListPoint_free(moved);

  EXPECT_TRUE(ACS_Measurements_removeRectangle(m, box_id));
  // The id is gone after the first removal, so the same call now returns false. The box pointer is
  // not used again from here on.
  EXPECT_FALSE(ACS_Measurements_removeRectangle(m, box_id));
  ACS_ListMeasurementRectangle* boxes = ACS_Measurements_getAllRectangles(m);
  EXPECT_EQ(ACS_ListMeasurementRectangle_size(boxes), 0u);
  ACS_ListMeasurementRectangle_free(boxes);
}

// A reference keeps its temperature when the image's unit changes, and only the number reported
// changes: 25 °C reads as 25 + 273.15 = 298.15 K.
TEST(MeasurementApi, ReferenceValuesFollowTheImageUnit) {
  auto image = created(8, 8);
  ACS_Measurements* m = ACS_ThermalImage_getMeasurements(image.get());
  ACS_MeasurementReference* ref = ACS_Measurements_addReference(m, ACS_ThermalValue{25.0, 0, 1});
  EXPECT_NEAR(ACS_MeasurementReference_getValue(ref).value, 25.0, 1e-9);
  ACS_ThermalImage_setTemperatureUnit(image.get(), ACS_KELVIN);
  EXPECT_NEAR(ACS_MeasurementReference_getValue(ref).value, 298.15, 1e-9);
  // The number is taken in the unit the image has at the time of the call. Set under kelvin, 300
  // reads as 300 - 273.15 = 26.85 once the image is back in Celsius.
  ACS_MeasurementReference_setValue(ref, ACS_ThermalValue{300.0, 0, 1});
  ACS_ThermalImage_setTemperatureUnit(image.get(), ACS_CELSIUS);
  EXPECT_NEAR(ACS_MeasurementReference_getValue(ref).value, 26.85, 1e-9);
}

TEST(MeasurementApi, SpotOutsideTheImageReportsAnError) {
  auto image = created(10, 10);
  ACS_Measurements* m = ACS_ThermalImage_getMeasurements(image.get());
  // Columns run from 0 to 9, so x = 10 is one past the edge. Adding such a spot is allowed; the
  // error comes only when its value is read, because there is no pixel to read.
  ACS_MeasurementSpot* spot = ACS_Measurements_addSpot(m, 10, 3);
  ACS_MeasurementSpot_getValue(spot);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);
  // A rectangle of width 0 is refused when it is added: the call returns null and leaves no shape
  // to read later.
  EXPECT_EQ(ACS_Measurements_addRectangle(m, 0, 0, 0, 5, true, true), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
}

TEST(MeasurementApi, ReopeningAHandleForgetsThePreviousFilesShapes) {
  QUARN_REQUIRE_SAMPLES();
  auto image = open_file(samples_dir() / "a320_file-20171218-161159.jpg");
  ASSERT_NE(image, nullptr);
  ACS_Measurements* m = ACS_ThermalImage_getMeasurements(image.get());
  // Added to the spot the file already stores, so the handle holds both a stored and a new shape
  // before it is reopened.
  ACS_Measurements_addSpot(m, 1, 1);
  ACS_ThermalImage_setPalettePreset(image.get(), ACS_PALETTE_RAINBOW);
  ACS_ThermalImage_openFromFile(image.get(), (samples_dir() / "a645sc_img_1.jpg").c_str());
  // The open call's result is checked through the last error code, before further calls on the
  // handle.
  ASSERT_EQ(ACS_getLastErrorCode(), 0);
  ACS_ListMeasurementSpot* spots =
      ACS_Measurements_getAllSpots(ACS_ThermalImage_getMeasurements(image.get()));
  // The second file stores no spots, so one left here would have come from the first file or from
  // addSpot.
  EXPECT_EQ(ACS_ListMeasurementSpot_size(spots), 0u);
  ACS_ListMeasurementSpot_free(spots);
  ACS_Palette* palette = ACS_ThermalImage_getPalette(image.get());
  ASSERT_NE(palette, nullptr);
  EXPECT_STREQ(ACS_Palette_getName(palette), "Rainbow") << "the file's own palette, not the earlier preset";
  ACS_Palette_free(palette);
}
