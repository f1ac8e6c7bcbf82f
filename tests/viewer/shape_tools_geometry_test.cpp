// The measurement tools' arithmetic: shapes from drags, moves kept on the
// sensor, picking under the pointer, line profiles and histograms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "viewer/qt_app_fixture.h"

#include "canvas_shape_input.h"
#include "image_canvas.h"
#include "plot_axes.h"
#include "shape_geometry.h"
#include "temperature_histogram.h"
#include "temperature_profile.h"

namespace quarn::viewer {
namespace {

// Valid pixels run from 0 to 9 across and from 0 to 7 down; the clamped results below follow from
// these limits.
const QSize kSensor(10, 8);

// Both ends of a drag are clamped to the sensor before the shape is built. The box from (8, 6) to
// (40, 40) thus ends at (9, 7) and measures 9 - 8 + 1 = 2 by 2 pixels. An ellipse fills the
// dragged box with whole radii: a drag 1 pixel across halves to 0 and gives no shape.
TEST(ShapeDraftTest, DragsGiveShapesOnTheSensor) {
  struct Case {
    MeasureTool tool;
    QPoint from, to;
    std::optional<ShapeGeometry> expected;
  };
  // After the kind come the position, the extent and the points. The position is a rectangle's top
  // left corner but an ellipse's centre, and the extent is width and height for the one, radii for
  // the other. A polyline uses the points alone.
  const Case cases[] = {
      {MeasureTool::spot, {3, 4}, {5, 6}, ShapeGeometry{"spot", {5, 6}, {}, {}}},
      {MeasureTool::spot, {3, 4}, {-3, 20}, ShapeGeometry{"spot", {0, 7}, {}, {}}},
      // Either corner first; both end pixels are inside.
      {MeasureTool::box, {2, 3}, {6, 1}, ShapeGeometry{"rectangle", {2, 1}, {5, 3}, {}}},
      {MeasureTool::box, {2, 3}, {2, 9}, std::nullopt},  // one pixel wide
      {MeasureTool::box, {8, 6}, {40, 40}, ShapeGeometry{"rectangle", {8, 6}, {2, 2}, {}}},
      {MeasureTool::ellipse, {0, 0}, {8, 4}, ShapeGeometry{"ellipse", {4, 2}, {4, 2}, {}}},
      {MeasureTool::ellipse, {0, 0}, {1, 5}, std::nullopt},  // no horizontal radius
      {MeasureTool::line, {1, 1}, {12, 1}, ShapeGeometry{"polyline", {}, {}, {{1, 1}, {9, 1}}}},
      {MeasureTool::line, {3, 3}, {3, 3}, std::nullopt},
      {MeasureTool::select, {1, 1}, {5, 5}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(draft_shape(c.tool, c.from, c.to, kSensor), c.expected)
        << static_cast<int>(c.tool) << " from " << c.from.x() << "," << c.from.y();
  }
}

TEST(ShapeMoveTest, MovesStopAtTheSensorEdgeButMayComeBackIn) {
  const ShapeGeometry box{"rectangle", {2, 1}, {5, 3}, {}};  // pixels 2..6 x 1..3
  // Each axis is limited by itself. The right edge at 6 can go 3 further to 9 and the bottom edge
  // at 3 can go 4 further to 7, so the corner moves from (2, 1) to (5, 5).
  EXPECT_EQ(moved_shape(box, {10, 10}, kSensor).position, QPoint(5, 5));
  EXPECT_EQ(moved_shape(box, {-10, -1}, kSensor).position, QPoint(0, 0));
  EXPECT_EQ(moved_shape(box, {1, 2}, kSensor).position, QPoint(3, 3));

  const ShapeGeometry ellipse{"ellipse", {4, 4}, {2, 3}, {}};  // 2..6 x 1..7
  // The lower edge, 4 + 3 = 7, is already the last row, so nothing is left of the move down by 5.
  EXPECT_EQ(moved_shape(ellipse, {0, 5}, kSensor).position, QPoint(4, 4));
  EXPECT_EQ(moved_shape(ellipse, {9, -9}, kSensor).position, QPoint(7, 3));

  // A line reaching off the sensor goes no further out, but back in.
  const ShapeGeometry line{"polyline", {}, {}, {{-2, 0}, {3, 0}}};
  EXPECT_EQ(moved_shape(line, {-5, 0}, kSensor).points, (std::vector<QPoint>{{-2, 0}, {3, 0}}));
  // The right end at 3 has 6 pixels left before 9, so both points shift by 6 and the line keeps
  // its length.
  EXPECT_EQ(moved_shape(line, {20, 0}, kSensor).points, (std::vector<QPoint>{{4, 0}, {9, 0}}));
}

// Fields a kind does not use stay unset: a polyline has points but no position, and a delta has
// none of the three.
flir_sdk::MeasurementData record(const std::string& kind, int id, std::optional<flir_sdk::IntPair> position,
                                 std::optional<flir_sdk::IntPair> size = std::nullopt,
                                 std::optional<std::vector<flir_sdk::IntPair>> points = std::nullopt) {
  flir_sdk::MeasurementData data(kind, "", id);
  data.position = position;
  data.size = size;
  data.points = std::move(points);
  return data;
}

TEST(ShapePickTest, TheSmallestShapeUnderThePointWins) {
  const std::vector<flir_sdk::MeasurementData> shapes = {
      record("spot", 1, flir_sdk::IntPair{5, 5}),
      record("rectangle", 2, flir_sdk::IntPair{0, 0}, flir_sdk::IntPair{20, 20}),
      record("ellipse", 3, flir_sdk::IntPair{10, 10}, flir_sdk::IntPair{4, 4}),
      record("polyline", 4, std::nullopt, std::nullopt, std::vector<flir_sdk::IntPair>{{0, 30}, {20, 30}}),
      record("delta", 5, std::nullopt),
  };
  // The result is an index into the list, not the id of the shape: the spot with id 1 is at index
  // 0. The last argument is the reach around thin shapes, so a point 0.6 from the line hits it and
  // one 3 away does not.
  EXPECT_EQ(shape_at(shapes, {5.2, 5.1}, 1.0), 0u);    // the spot inside the box
  EXPECT_EQ(shape_at(shapes, {10.5, 11.0}, 1.0), 2u);  // the ellipse inside the box
  EXPECT_EQ(shape_at(shapes, {2.0, 18.0}, 1.0), 1u);   // only the box
  EXPECT_EQ(shape_at(shapes, {12.0, 30.6}, 1.0), 3u);  // near the line
  EXPECT_EQ(shape_at(shapes, {12.0, 33.0}, 1.0), std::nullopt);
  EXPECT_EQ(find_shape(shapes, {"ellipse", 3}), 2u);
  // Kind and id must both match; id 3 exists here, but it belongs to the ellipse.
  EXPECT_EQ(find_shape(shapes, {"spot", 3}), std::nullopt);
  // Kinds the tools cannot move have no geometry.
  EXPECT_EQ(geometry_of(shapes[4]), std::nullopt);
  // The centre (10, 10) with radii of 4 spans pixels 6 to 14, both included.
  EXPECT_EQ(bounding_box(*geometry_of(shapes[2])), QRect(QPoint(6, 6), QPoint(14, 14)));
}

TEST(ShapeHandleTest, CornersAndEndsReshapeFromTheOppositePixel) {
  const ShapeGeometry box{"rectangle", {2, 1}, {5, 3}, {}};  // pixels 2..6 x 1..3
  const auto handles = shape_handles(box);
  ASSERT_EQ(handles.size(), 4u);
  // Handle 3 is the bottom right corner and handle 0 the top left one. Each carries the opposite
  // corner as its anchor, so reshaping is simply a new draft from the anchor to the pointer.
  EXPECT_EQ(handles[3].at, QPoint(6, 3));
  EXPECT_EQ(handles[3].anchor, QPoint(2, 1));
  // Redrawn from the anchor to where the handle went.
  EXPECT_EQ(draft_shape(*tool_for_kind("rectangle"), handles[3].anchor, {8, 5}, kSensor),
            (ShapeGeometry{"rectangle", {2, 1}, {7, 5}, {}}));

  const ShapeGeometry ellipse{"ellipse", {4, 4}, {2, 3}, {}};
  EXPECT_EQ(shape_handles(ellipse)[0].at, QPoint(2, 1));
  // Drawing from the anchor to the handle's unmoved place must give the same ellipse, or merely
  // touching a handle would alter the shape.
  EXPECT_EQ(draft_shape(*tool_for_kind("ellipse"), shape_handles(ellipse)[0].anchor,
                        shape_handles(ellipse)[0].at, kSensor),
            ellipse);

  const ShapeGeometry line{"polyline", {}, {}, {{1, 1}, {9, 1}}};
  EXPECT_EQ(shape_handles(line)[1].at, QPoint(9, 1));
  EXPECT_EQ(shape_handles(line)[1].anchor, QPoint(1, 1));
  EXPECT_TRUE(shape_handles(ShapeGeometry{"spot", {1, 1}, {}, {}}).empty());
  // Only a line of two points has handles; one with a bend can't be redrawn from a single drag.
  EXPECT_TRUE(shape_handles(ShapeGeometry{"polyline", {}, {}, {{0, 0}, {1, 1}, {2, 0}}}).empty());
  EXPECT_EQ(tool_for_kind("delta"), std::nullopt);
}

// The longer axis sets the number of samples, its pixel distance plus one, with two as the least.
// From (0, 0) to (4, 2) that makes five, and the halves on the way are cut off: y = 0.5 becomes 0
// and 1.5 becomes 1.
TEST(LineProfileTest, SamplesAsTheEngineSamplesASegment) {
  EXPECT_EQ(segment_samples({0, 0}, {4, 2}, {10, 10}),
            (std::vector<QPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
  // Off the sensor samples land on its border; coinciding ends give two samples.
  EXPECT_EQ(segment_samples({-2, 1}, {2, 1}, {3, 3}),
            (std::vector<QPoint>{{0, 1}, {0, 1}, {0, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(segment_samples({1, 1}, {1, 1}, {3, 3}), (std::vector<QPoint>{{1, 1}, {1, 1}}));
}

TEST(LineProfileTest, ReadsTheMatrixAlongEverySegmentOnce) {
  std::vector<double> values;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) values.push_back(10.0 * row + col);
  // Each value spells its own place, ten times the row plus the column, so 12 can only be row 1,
  // column 2, and swapped axes would show.
  const flir_sdk::TemperatureMatrix matrix(4, 5, values);

  const auto profile = line_profile(matrix, {{0, 0}, {4, 2}, {4, 3}});
  const std::vector<double> expected = {0, 1, 12, 13, 24, 34};  // the joint (4, 2) once
  ASSERT_EQ(profile.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(profile[i].value, expected[i]) << i;
    EXPECT_EQ(profile[i].value, matrix.at(profile[i].pixel.y(), profile[i].pixel.x()));
  }
  // Distance is measured along the drawn line and not counted in samples: the joint lies at about
  // 4.47, and the next pixel down adds 1.
  EXPECT_DOUBLE_EQ(profile[4].distance, std::hypot(4.0, 2.0));
  EXPECT_DOUBLE_EQ(profile[5].distance, std::hypot(4.0, 2.0) + 1.0);
  EXPECT_TRUE(line_profile(matrix, {{1, 1}}).empty());
  EXPECT_TRUE(line_profile(flir_sdk::TemperatureMatrix(), {{0, 0}, {1, 1}}).empty());
}

TEST(TemperatureHistogramTest, BandsSpanTheFiniteValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The finite values run from 0 to 3, so each of the three bands is 1 wide. The value 3 would
  // fall into a fourth band and is counted in the last one; the NaN and the infinity are left out
  // of the total.
  const auto histogram = temperature_histogram({0.0, 1.0, 2.0, 3.0, nan, inf}, 3);
  EXPECT_EQ(histogram.low, 0.0);
  EXPECT_EQ(histogram.high, 3.0);
  EXPECT_EQ(histogram.counts, (std::vector<size_t>{1, 1, 2}));  // the largest value in the last band
  EXPECT_EQ(histogram.total, 4u);

  // Equal values would give bands of no width, so the range is opened by half a degree on either
  // side.
  const auto flat = temperature_histogram({5.0, 5.0}, 4);
  EXPECT_EQ(flat.low, 4.5);
  EXPECT_EQ(flat.high, 5.5);
  EXPECT_EQ(flat.total, 2u);

  // Values beyond the precision of a degree still land in a band.
  const auto huge = temperature_histogram({1e30, 1e30}, 4);
  EXPECT_EQ(huge.total, 2u);
  EXPECT_TRUE(nice_ticks(huge.low, huge.high, 4).empty());
  EXPECT_EQ(nice_ticks(0.3, 9.7, 5), (std::vector<double>{2, 4, 6, 8}));
  EXPECT_EQ(tick_decimals(0.05), 2);

  EXPECT_TRUE(temperature_histogram({nan}, 4).counts.empty());
  EXPECT_TRUE(temperature_histogram({}, 4).counts.empty());
}

// This test creates a widget and so needs the application from QtAppTest; the others in the file
// are plain arithmetic.
class PointerToSensorTest : public QtAppTest {};

// Presses land on the sensor pixel the canvas draws there, also in fusion
// views where the sensor covers only part of a larger picture.
TEST_F(PointerToSensorTest, UndoesTheCanvasMapping) {
  ImageCanvas canvas;
  canvas.resize(900, 700);
  EXPECT_EQ(canvas_to_sensor(canvas, {10, 10}), std::nullopt);  // no picture yet
  QImage picture(640, 480, QImage::Format_RGBA8888);
  picture.fill(Qt::black);
  canvas.set_image(picture);
  canvas.set_ir_size(320, 240);
  // The sensor fills 560 by 420 pixels of the picture, 1.75 for each of its own pixels. Together
  // with the offset, zoom and pan, this makes a step left out of the inverse show up as a wrong
  // position.
  canvas.set_ir_area(QRectF(40, 30, 560, 420));
  canvas.set_zoom(1.5);
  canvas.set_pan(7, -3);
  // The last point lies outside the sensor and must come back unchanged: the conversion doesn't
  // clamp, which is left to the code that builds or moves shapes.
  for (const QPointF sensor :
       {QPointF(0, 0), QPointF(10.5, 20.5), QPointF(319.75, 239.25), QPointF(-3, 250)}) {
    const auto back = canvas_to_sensor(canvas, canvas._meas_coord(sensor.x(), sensor.y()));
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x(), sensor.x(), 1e-9);
    EXPECT_NEAR(back->y(), sensor.y(), 1e-9);
  }
}

}  // namespace
}  // namespace quarn::viewer
