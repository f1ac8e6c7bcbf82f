// Measurement values the file cannot hold are refused where they are set,
// never cut or clamped on save: a label or polyline whose entry exceeds the
// record's 16-bit size field, coordinates outside 16 bits. Shapes near the
// integer limit compute without signed overflow (run under UBSan) and line
// walks stay within the image.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "base/engine_error.h"
#include "engine_sample_support.h"
#include "measure/collection.h"
#include "measure/shape_values.h"
#include "records/measurement_record.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;
using records::MeasurementTool;

std::string label_of(ACS_MeasurementShape* shape) {
  ACS_String* text = ACS_MeasurementShape_getLabel(shape);
  std::string label = text ? ACS_String_get(text) : "";
  ACS_String_free(text);
  return label;
}

test::ImagePtr created(int width, int height) {
  return test::ImagePtr(ACS_ThermalImage_create(width, height));
}

fs::path temp_file(const std::string& name) {
  const char* dir = std::getenv("QUARN_TEST_TMP");
  fs::path base = (dir ? fs::path(dir) : fs::temp_directory_path()) /
                  ("measurement_limits_" + std::to_string(::getpid()));
  fs::create_directories(base);
  return base / name;
}

ACS_ListPoint* point_list(const std::vector<ACS_Point>& points) {
  ACS_ListPoint* list = ACS_ListPoint_create();
  ACS_ListPoint_addPoints(list, points.data(), points.size());
  return list;
}

// A grid whose pixel (x, y) reads x + 100 y.
measure::TemperatureGrid ramp_grid(int width, int height) {
  measure::TemperatureGrid grid;
  grid.width = width;
  grid.height = height;
  grid.at = [](int32_t x, int32_t y) { return x + 100.0 * y; };
  grid.from_kelvin = [](double kelvin) { return kelvin; };
  grid.to_kelvin = [](double value) { return value; };
  return grid;
}

TEST(MeasurementLimits, ALabelTooLongForTheRecordIsRefusedAtTheSetter) {
  auto image = created(40, 30);
  ACS_Measurements* m = ACS_ThermalImage_getMeasurements(image.get());
  auto* spot = ACS_MeasurementSpot_asMeasurementShape(ACS_Measurements_addSpot(m, 3, 4));
  ACS_MeasurementShape_setLabel(spot, "Sp1");
  // 40,000 characters: 80,002 bytes of UTF-16, cast to 16 bits the entry
  // swallowed the next tool on save.
  const std::string huge(40000, 'x');
  ACS_MeasurementShape_setLabel(spot, huge.c_str());
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_NE(std::string(ACS_getLastErrorMessage()).find("65535"), std::string::npos);
  EXPECT_EQ(label_of(spot), "Sp1");
  // Characters outside the BMP take two UTF-16 units: 16,400 of them do not fit.
  std::string astral;
  for (int i = 0; i < 16400; ++i) astral += "\xF0\x9F\x94\xA5";
  ACS_MeasurementShape_setLabel(spot, astral.c_str());
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  // The longest label that fits is accepted.
  const std::string longest((records::kMaxEntryBytes - 0x24 - 4) / 2 - 1, 'y');
  ACS_MeasurementShape_setLabel(spot, longest.c_str());
  EXPECT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  ACS_MeasurementShape_setLabel(spot, (longest + "y").c_str());
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
}

TEST(MeasurementLimits, EveryToolSurvivesASaveWithTheLongestLabels) {
  auto image = created(40, 30);
  ACS_Measurements* m = ACS_ThermalImage_getMeasurements(image.get());
  const std::string long_label(30000, 'L');
  auto* spot = ACS_MeasurementSpot_asMeasurementShape(ACS_Measurements_addSpot(m, 3, 4));
  ACS_MeasurementShape_setLabel(spot, long_label.c_str());
  ASSERT_EQ(ACS_getLastErrorCode(), 0);
  auto* box =
      ACS_MeasurementRectangle_asMeasurementShape(ACS_Measurements_addRectangle(m, 1, 2, 10, 5, true, true));
  ACS_MeasurementShape_setLabel(box, "Bx1");
  const fs::path path = temp_file("long_label.jpg");
  ACS_ThermalImage_saveAs(image.get(), path.c_str(), ACS_FILE_FORMAT_JPEG);
  ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();

  auto reopened = test::open_file(path);
  ASSERT_NE(reopened, nullptr);
  ACS_Measurements* stored = ACS_ThermalImage_getMeasurements(reopened.get());
  ACS_ListMeasurementSpot* spots = ACS_Measurements_getAllSpots(stored);
  ACS_ListMeasurementRectangle* boxes = ACS_Measurements_getAllRectangles(stored);
  ASSERT_EQ(ACS_ListMeasurementSpot_size(spots), 1u);
  ASSERT_EQ(ACS_ListMeasurementRectangle_size(boxes), 1u);
  EXPECT_EQ(label_of(ACS_MeasurementSpot_asMeasurementShape(ACS_ListMeasurementSpot_item(spots, 0))),
            long_label);
  EXPECT_EQ(
      label_of(ACS_MeasurementRectangle_asMeasurementShape(ACS_ListMeasurementRectangle_item(boxes, 0))),
      "Bx1");
  ACS_ListMeasurementSpot_free(spots);
  ACS_ListMeasurementRectangle_free(boxes);
  fs::remove_all(path.parent_path());
}

TEST(MeasurementLimits, APolylineTooLongForTheRecordIsRefused) {
  auto image = created(40, 30);
  ACS_Measurements* m = ACS_ThermalImage_getMeasurements(image.get());
  std::vector<ACS_Point> points;
  for (int i = 0; i < 20000; ++i) points.push_back({i % 40, (i / 40) % 30});
  ACS_ListPoint* list = point_list(points);
  EXPECT_EQ(ACS_Measurements_addPolyline(m, list, true, true), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  ACS_ListPoint_free(list);
  ACS_ListMeasurementPolyline* polylines = ACS_Measurements_getAllPolylines(m);
  EXPECT_EQ(ACS_ListMeasurementPolyline_size(polylines), 0u);
  ACS_ListMeasurementPolyline_free(polylines);

  // A short one, then moved onto too many points: refused, unchanged.
  ACS_ListPoint* two = point_list({{0, 0}, {5, 5}});
  auto* polyline = ACS_Measurements_addPolyline(m, two, true, true);
  ACS_ListPoint_free(two);
  ASSERT_NE(polyline, nullptr);
  const int32_t id = ACS_MeasurementShape_getId(ACS_MeasurementPolyline_asMeasurementShape(polyline));
  list = point_list(points);
  EXPECT_EQ(ACS_Measurements_movePolyline(m, id, list), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  ACS_ListPoint_free(list);
  ACS_ListPoint* kept = ACS_MeasurementPolyline_getPolylinePoints(polyline);
  EXPECT_EQ(ACS_ListPoint_size(kept), 2u);
  ACS_ListPoint_free(kept);
}

TEST(MeasurementLimits, CoordinatesTheRecordCannotHoldAreRefusedNotClamped) {
  auto image = created(40, 30);
  ACS_Measurements* m = ACS_ThermalImage_getMeasurements(image.get());
  EXPECT_EQ(ACS_Measurements_addSpot(m, 40000, 3), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(ACS_Measurements_addSpot(m, 3, INT32_MIN), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  // An ellipse is stored as its centre and the ends of its axes.
  EXPECT_EQ(ACS_Measurements_addEllipse(m, 32000, 10, 1000, 5, true, true), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(ACS_Measurements_addEllipse(m, 10, 10, INT32_MAX, INT32_MAX, true, true), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(ACS_Measurements_addRectangle(m, -40000, 0, 5, 5, true, true), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  // Shapes partly outside the image but within 16 bits are fine.
  auto* spot = ACS_Measurements_addSpot(m, -5, 3);
  ASSERT_NE(spot, nullptr);
  auto* box = ACS_Measurements_addRectangle(m, 30, 20, 30000, 30000, true, true);
  ASSERT_NE(box, nullptr);
  // A refused move leaves the shape where it was.
  const int32_t box_id = ACS_MeasurementShape_getId(ACS_MeasurementRectangle_asMeasurementShape(box));
  EXPECT_EQ(ACS_Measurements_moveRectangle(m, box_id, 1, 1, 70000, 5), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(ACS_MeasurementRectangle_getPosition(box).x, 30);
  EXPECT_EQ(ACS_MeasurementArea_getWidth(ACS_MeasurementRectangle_asMeasurementArea(box)), 30000);
  const int32_t spot_id = ACS_MeasurementShape_getId(ACS_MeasurementSpot_asMeasurementShape(spot));
  EXPECT_EQ(ACS_Measurements_moveSpot(m, spot_id, 5, 99999), nullptr);
  EXPECT_EQ(ACS_MeasurementSpot_getPosition(spot).y, 3);
}

TEST(MeasurementLimits, OffsettingAPolylineNearTheIntegerLimitNeitherOverflowsNorMovesIt) {
  auto image = created(40, 30);
  ACS_Measurements* m = ACS_ThermalImage_getMeasurements(image.get());
  ACS_ListPoint* list = point_list({{32767, 0}, {0, -32768}});
  auto* polyline = ACS_Measurements_addPolyline(m, list, true, true);
  ACS_ListPoint_free(list);
  ASSERT_NE(polyline, nullptr);
  ACS_MeasurementPolyline_offsetPolyline(polyline, INT32_MAX, INT32_MIN);  // was signed overflow
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  ACS_MeasurementPolyline_offsetPolyline(polyline, 1, 0);  // 32768 does not fit
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  ACS_ListPoint* kept = ACS_MeasurementPolyline_getPolylinePoints(polyline);
  EXPECT_EQ(ACS_ListPoint_item(kept, 0).x, 32767);
  EXPECT_EQ(ACS_ListPoint_item(kept, 1).y, -32768);
  ACS_ListPoint_free(kept);
  ACS_MeasurementPolyline_offsetPolyline(polyline, -1, 1);
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
}

TEST(MeasurementLimits, TheWriterRefusesWhatDoesNotFitInsteadOfCastingIt) {
  MeasurementTool tool;
  tool.type = static_cast<uint16_t>(records::ToolType::spot);
  tool.id = 1;
  tool.params = {1, 2};
  tool.label = std::string(40000, 'x');
  EXPECT_GT(records::encoded_entry_size(tool), records::kMaxEntryBytes);
  try {
    records::encode_measurement_record({tool});
    FAIL() << "an entry of " << records::encoded_entry_size(tool) << " bytes was written";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.code(), ErrorCode::invalid_argument);
  }
  // Shapes made without the setters (inside the engine) fail the same way.
  quarn::measure::Collection collection;
  auto spot = std::make_unique<quarn::measure::Spot>();
  spot->position = {70000, 1};
  measure::add_shape(collection, std::move(spot));
  EXPECT_THROW(measure::to_tools(collection), EngineError);
}

TEST(MeasurementLimits, ShapesNearTheIntegerLimitComputeWithoutOverflow) {
  const auto grid = ramp_grid(8, 6);
  quarn::measure::Rectangle box;
  box.position = {10, 10};
  box.area = {INT32_MAX, INT32_MAX};  // position + size overflowed
  EXPECT_FALSE(measure::representative_value(grid, box).has_value());
  box.position = {-5, -5};
  EXPECT_DOUBLE_EQ(*measure::representative_value(grid, box), 3.5 + 250.0);  // the whole image

  quarn::measure::Ellipse ellipse;
  ellipse.centre = {INT32_MAX, INT32_MIN};
  ellipse.radius_x = INT32_MAX;
  ellipse.radius_y = INT32_MAX;
  EXPECT_NO_THROW(measure::representative_value(grid, ellipse));
  ellipse.centre = {INT32_MIN, INT32_MAX};
  EXPECT_NO_THROW(measure::representative_value(grid, ellipse));

  quarn::measure::Polyline polyline;
  polyline.points = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}};
  EXPECT_TRUE(measure::representative_value(grid, polyline).has_value());
}

TEST(MeasurementLimits, LineWalksStayInsideTheImage) {
  const auto grid = ramp_grid(8, 6);
  quarn::measure::Line line;
  // From one integer limit to the other: four billion steps before, a walk
  // across the image's diagonal now.
  line.start = {INT32_MIN, INT32_MIN};
  line.end = {INT32_MAX, INT32_MAX};
  const auto start = std::chrono::steady_clock::now();
  const auto diagonal = measure::line_statistics(grid, line);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.05);
  EXPECT_EQ(diagonal.min_position.x, 0);
  EXPECT_EQ(diagonal.min_position.y, 0);
  EXPECT_EQ(diagonal.max_position.x, 5);
  EXPECT_EQ(diagonal.max_position.y, 5);

  // Partly outside: only the part inside counts (the clamped border pixel
  // no longer stands in for the thousand points beyond it).
  line.start = {-1000, 2};
  line.end = {7, 2};
  const auto row = measure::line_statistics(grid, line);
  EXPECT_DOUBLE_EQ(row.avg, 203.5);  // x 0..7 of row 2
  EXPECT_DOUBLE_EQ(row.min, 200.0);
  EXPECT_DOUBLE_EQ(row.max, 207.0);

  // Inside: every pixel step from end to end, as before.
  line.start = {1, 1};
  line.end = {4, 1};
  EXPECT_DOUBLE_EQ(measure::line_statistics(grid, line).avg, 102.5);

  // Wholly outside: an error, as for a spot.
  line.start = {-10, -10};
  line.end = {-1, 20};
  try {
    measure::line_statistics(grid, line);
    FAIL();
  } catch (const EngineError& error) {
    EXPECT_EQ(error.code(), ErrorCode::out_of_range);
  }
}

// The value a delta takes from a shape is the mean the measurement table
// shows: a polyline of three or more vertices is its polygon's area, one of
// two is its segment, cut off where it leaves the image.
TEST(MeasurementLimits, APolylinesValueIsTheOneTheTableShows) {
  const auto grid = ramp_grid(10, 10);  // x + 100 y
  struct Case {
    const char* name;
    std::vector<Point> points;
    double mean;
  };
  for (const Case& c : {
           // columns 1..4 of rows 1..3 (right and bottom edges outside)
           Case{"closed as a polygon", {{1, 1}, {5, 1}, {5, 4}, {1, 4}}, 202.5},
           Case{"two vertices, leaving the image", {{8, 0}, {12, 0}}, 8.5},
           Case{"two vertices, inside", {{0, 0}, {4, 2}}, (0 + 1 + 102 + 103 + 204) / 5.0},
       }) {
    SCOPED_TRACE(c.name);
    quarn::measure::Polyline polyline;
    polyline.points = c.points;
    ASSERT_TRUE(measure::representative_value(grid, polyline).has_value());
    EXPECT_DOUBLE_EQ(*measure::representative_value(grid, polyline), c.mean);
  }
  quarn::measure::Line line;
  line.start = {8, 0};
  line.end = {12, 0};
  EXPECT_DOUBLE_EQ(*measure::representative_value(grid, line), 8.5);
}

TEST(MeasurementLimits, IdsStayWithinSixteenBits) {
  quarn::measure::Collection collection;
  collection.next_id = measure::kMaxShapeId;
  auto& last = measure::add_shape(collection, std::make_unique<quarn::measure::Spot>());
  EXPECT_EQ(last.id, measure::kMaxShapeId);
  auto& reused = measure::add_shape(collection, std::make_unique<quarn::measure::Spot>());
  EXPECT_EQ(reused.id, 1);
  EXPECT_EQ(measure::to_tools(collection).back().id, 1);
}

}  // namespace
}  // namespace quarn
