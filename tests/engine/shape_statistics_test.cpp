// Minimum, maximum, mean and the first pixel of each extreme over the pixels
// a shape covers inside the image: what the measurement table shows and what
// a delta subtracts.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "measure/shape_values.h"

namespace quarn::measure {
namespace {

// A W x H grid whose value at (x, y) is 100 * y + x, so every pixel is
// identifiable by its value.
TemperatureGrid indexed(int32_t w, int32_t h) {
  // The lambdas do no range check: (-1, 0) would give -1, so a shape that is not clipped changes
  // the expected numbers instead of failing loudly. Values stay unique only up to a width of 100,
  // because (100, 0) and (0, 1) both give 100.
  TemperatureGrid grid;
  grid.width = w;
  grid.height = h;
  grid.at = [](int32_t x, int32_t y) { return 100.0 * y + x; };
  // Both conversions are the identity, so the tests can state their expectations directly in the
  // numbers of the grid.
  grid.from_kelvin = [](double kelvin) { return kelvin; };
  grid.to_kelvin = [](double value) { return value; };
  return grid;
}

// Keeps the size and conversions of the indexed grid and replaces only the values. With all pixels
// equal, the reported positions depend purely on how ties are broken.
TemperatureGrid uniform(int32_t w, int32_t h, double value) {
  TemperatureGrid grid = indexed(w, h);
  grid.at = [value](int32_t, int32_t) { return value; };
  return grid;
}

std::optional<ShapeStatistics> rectangle(const TemperatureGrid& grid, int32_t x, int32_t y, int32_t w,
                                         int32_t h) {
  Rectangle r;
  r.position = {x, y};
  r.area = {w, h};
  return shape_statistics(grid, r);
}

std::optional<ShapeStatistics> ellipse(const TemperatureGrid& grid, int32_t cx, int32_t cy, int32_t rx,
                                       int32_t ry) {
  Ellipse e;
  e.centre = {cx, cy};
  e.radius_x = rx;
  e.radius_y = ry;
  return shape_statistics(grid, e);
}

std::optional<ShapeStatistics> polyline(const TemperatureGrid& grid, std::vector<Point> points) {
  Polyline p;
  p.points = std::move(points);
  return shape_statistics(grid, p);
}

TEST(ShapeStatistics, RectangleIsClippedToTheImage) {
  const auto s = rectangle(indexed(10, 10), -2, 0, 5, 1);  // columns 0..2 of row 0
  ASSERT_TRUE(s);
  // Without clipping, columns -2 and -1 would take part and give a minimum of -2 and a mean of 0.
  EXPECT_EQ(s->min, 0.0);
  EXPECT_EQ(s->max, 2.0);
  EXPECT_DOUBLE_EQ(s->avg, 1.0);
  EXPECT_EQ(s->min_position, (Point{0, 0}));
  EXPECT_EQ(s->max_position, (Point{2, 0}));
}

TEST(ShapeStatistics, ShapesCoveringNoPixelHaveNoValues) {
  const auto grid = indexed(10, 10);
  EXPECT_FALSE(rectangle(grid, 2, 2, 0, 5));
  EXPECT_FALSE(rectangle(grid, 2, 2, 5, -1));
  // Column 10 is one past the last column, 9.
  EXPECT_FALSE(rectangle(grid, 10, 0, 5, 5));
  // -6 + 5 = -1 is the exclusive end, so the rectangle stops left of column 0.
  EXPECT_FALSE(rectangle(grid, -6, 0, 5, 5));
  EXPECT_FALSE(rectangle(indexed(0, 0), 0, 0, 5, 5));
  EXPECT_FALSE(ellipse(grid, 5, 5, 0, 3));
  EXPECT_FALSE(ellipse(grid, 50, 50, 3, 3));
  EXPECT_TRUE(ellipse(grid, 0, 0, 1, 1)) << "clipped at the corner, still covers pixels";
  EXPECT_FALSE(polyline(grid, {{0, 0}, {2, 2}, {4, 4}})) << "collinear vertices enclose nothing";
  EXPECT_FALSE(polyline(grid, {{12, 0}, {20, 5}})) << "a segment that misses the image";
  Spot spot;
  EXPECT_FALSE(shape_statistics(grid, spot)) << "a spot has one value, no statistics";
}

TEST(ShapeStatistics, UniformAreaPutsBothMarkersOnTheClippedTopLeft) {
  // Clipping leaves columns 0..4 of rows 4..6. All values tie, so both markers must fall on the
  // first covered pixel, (0, 4), and not on the unclipped corner (-3, 4).
  const auto s = rectangle(uniform(10, 10, 21.0), -3, 4, 8, 3);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->min_position, (Point{0, 4}));
  EXPECT_EQ(s->max_position, (Point{0, 4}));
}

TEST(ShapeStatistics, SmallEllipseCoversExactlySevenPixels) {
  // The ends of both axes count as covered: (7,5) gives 4/4 + 0 = 1. (4,4) gives 1/4 + 1 and stays
  // out. The sum is 3535, so the mean is 505, the value at the centre.
  const auto s = ellipse(indexed(20, 20), 5, 5, 2, 1);
  ASSERT_TRUE(s);
  // (5,4), (3..7,5), (5,6)
  const double expected_sum = 405 + 503 + 504 + 505 + 506 + 507 + 605;
  EXPECT_DOUBLE_EQ(s->avg, expected_sum / 7);
  EXPECT_EQ(s->min_position, (Point{5, 4}));
  EXPECT_EQ(s->max_position, (Point{5, 6}));
}

TEST(ShapeStatistics, PolygonLeftAndTopEdgesAreInsideRightAndBottomOutside) {
  // The first vertex is not repeated at the end; the outline closes by itself. Counting the right
  // and bottom edges too would give 20 pixels with a mean of 253 instead of 12 with a mean of
  // 202.5.
  const auto s = polyline(indexed(10, 10), {{1, 1}, {5, 1}, {5, 4}, {1, 4}});
  ASSERT_TRUE(s);
  // columns 1..4 of rows 1..3
  double sum = 0;
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 4; ++x) sum += 100 * y + x;
  EXPECT_DOUBLE_EQ(s->avg, sum / 12);
  EXPECT_EQ(s->min_position, (Point{1, 1}));
  EXPECT_EQ(s->max_position, (Point{4, 3}));
}

TEST(ShapeStatistics, TwoPointPolylineSamplesAlongItsSegment) {
  const auto grid = indexed(10, 10);
  // The longer extent, 4 columns, sets the number of samples to 5. The halfway rows 0.5 and 1.5 go
  // to 0 and 1, which gives a mean of 410 / 5 = 82.
  const auto s = polyline(grid, {{0, 0}, {4, 2}});
  ASSERT_TRUE(s);
  // samples (0,0), (1,0), (2,1), (3,1), (4,2)
  EXPECT_DOUBLE_EQ(s->avg, (0 + 1 + 102 + 103 + 204) / 5.0);
  EXPECT_EQ(s->max_position, (Point{4, 2}));

  const auto point = polyline(grid, {{3, 3}, {3, 3}});
  ASSERT_TRUE(point) << "coincident ends: two samples of one pixel";
  EXPECT_EQ(point->min, 303.0);
  EXPECT_EQ(point->avg, 303.0);

  // The part outside is cut off, not walked along the edge.
  const auto leaving = polyline(grid, {{8, 0}, {12, 0}});
  // Clamping the outside samples to column 9 would give 8, 9, 9, 9, 9 and a mean of 8.8.
  ASSERT_TRUE(leaving);
  EXPECT_DOUBLE_EQ(leaving->avg, (8 + 9) / 2.0);
  EXPECT_EQ(leaving->max_position, (Point{9, 0}));

  // The segment runs from right to left, so the tie shows that the order follows the vertices and
  // not the columns.
  const auto flat = polyline(uniform(10, 10, 5.0), {{6, 2}, {1, 2}});
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->min_position, (Point{6, 2})) << "the first extreme from the first vertex wins";
  EXPECT_EQ(flat->max_position, (Point{6, 2}));
}

// A delta subtracts the very means the table shows.
TEST(ShapeStatistics, RepresentativeValueIsTheMean) {
  const auto grid = indexed(10, 10);
  Polyline p;
  p.points = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  // The comparison is exact, without a tolerance, so both calls must arrive at the same double.
  EXPECT_EQ(representative_value(grid, p), shape_statistics(grid, p)->avg);
  Ellipse e;
  e.centre = {5, 5};
  e.radius_x = 2;
  e.radius_y = 1;
  EXPECT_EQ(representative_value(grid, e), shape_statistics(grid, e)->avg);
}

}  // namespace
}  // namespace quarn::measure
