/*
 * Checks which pixels the rectangle, ellipse, polygon and segment statistics cover and which
 * minimum, maximum and average they report. Position-coded matrices make a value betray its pixel,
 * so a wrong coverage rule shows up as a wrong number; uniform matrices are used where the choice
 * between equal pixels matters. The tests build their own matrices and share no state.
 */
#include "flir_sdk/measurement_statistics.h"

#include <gtest/gtest.h>

#include <numeric>

namespace flir_sdk {
namespace {

// A W x H matrix whose value at (x, y) is 100 * y + x, so every pixel is
// identifiable by its value.
TemperatureMatrix indexed(int32_t w, int32_t h) {
  // Values identify a pixel only up to a width of 100: at width 101, (100, 0) and (0, 1) would
  // both hold 100.
  std::vector<double> v(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) v[static_cast<size_t>(y) * w + x] = 100.0 * y + x;
  // The matrix takes height before width, the reverse of this helper's parameters.
  return TemperatureMatrix(h, w, std::move(v));
}

TemperatureMatrix uniform(int32_t w, int32_t h, double value) {
  return TemperatureMatrix(h, w, std::vector<double>(static_cast<size_t>(w) * h, value));
}

TEST(RectangleStatistics, ClipsToTheImage) {
  const auto m = indexed(10, 10);
  const auto s = _rect_stats(m, -2, 0, 5, 1);  // covers columns 0..2 of row 0
  ASSERT_TRUE(s);
  EXPECT_EQ(s->min_temp, 0.0);
  EXPECT_EQ(s->max_temp, 2.0);
  // (0 + 1 + 2) / 3 = 1; counting the two columns cut off on the left as zeros would give 0.6.
  EXPECT_DOUBLE_EQ(s->avg_temp, 1.0);
  EXPECT_EQ(s->min_pos, (IntPair{0, 0}));
  EXPECT_EQ(s->max_pos, (IntPair{2, 0}));
}

TEST(RectangleStatistics, EmptyOrOutsideGivesNothing) {
  const auto m = indexed(10, 10);
  EXPECT_FALSE(_rect_stats(m, 2, 2, 0, 5));
  EXPECT_FALSE(_rect_stats(m, 2, 2, 5, -1));
  EXPECT_FALSE(_rect_stats(m, 10, 0, 5, 5));
  // Columns -6..-2 end before the image starts, so clipping leaves nothing.
  EXPECT_FALSE(_rect_stats(m, -6, 0, 5, 5));
  EXPECT_FALSE(_rect_stats(TemperatureMatrix(), 0, 0, 5, 5));
}

TEST(RectangleStatistics, UniformAreaPutsBothMarkersOnTheClippedTopLeft) {
  // Clipping leaves columns 0..4 of rows 4..6. All pixels tie, so the first one left must win, not
  // the unclipped corner (-3, 4).
  const auto s = _rect_stats(uniform(10, 10, 21.0), -3, 4, 8, 3);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->min_pos, (IntPair{0, 4}));
  EXPECT_EQ(s->max_pos, (IntPair{0, 4}));
}

TEST(EllipseStatistics, SmallEllipseCoversExactlySevenPixels) {
  const auto m = indexed(20, 20);
  const auto s = _ellipse_stats(m, 5, 5, 2, 1);
  ASSERT_TRUE(s);
  // (5,4), (3..7,5), (5,6)
  const double expected_sum = 405 + 503 + 504 + 505 + 506 + 507 + 605;
  // 3535 / 7 = 505, the centre's own value. Any symmetric coverage would give that average, so the
  // two positions below are what pin the extent.
  EXPECT_DOUBLE_EQ(s->avg_temp, expected_sum / 7);
  EXPECT_EQ(s->min_pos, (IntPair{5, 4}));
  EXPECT_EQ(s->max_pos, (IntPair{5, 6}));
}

TEST(EllipseStatistics, ZeroRadiusOrOutsideGivesNothing) {
  const auto m = indexed(20, 20);
  EXPECT_FALSE(_ellipse_stats(m, 5, 5, 0, 3));
  EXPECT_FALSE(_ellipse_stats(m, 50, 50, 3, 3));
  EXPECT_TRUE(_ellipse_stats(m, 0, 0, 1, 1)) << "clipped at the corner, still covers pixels";
}

TEST(PolygonStatistics, LeftAndTopEdgesAreInsideRightAndBottomOutside) {
  const auto m = indexed(10, 10);
  const auto s = _polyline_stats(m, {{1, 1}, {5, 1}, {5, 4}, {1, 4}});
  ASSERT_TRUE(s);
  // columns 1..4 of rows 1..3
  double sum = 0;
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 4; ++x) sum += 100 * y + x;
  // 2430 / 12 = 202.5.
  EXPECT_DOUBLE_EQ(s->avg_temp, sum / 12);
  EXPECT_EQ(s->min_pos, (IntPair{1, 1}));
  EXPECT_EQ(s->max_pos, (IntPair{4, 3}));
}

TEST(PolygonStatistics, CollinearVerticesCoverNothing) {
  EXPECT_FALSE(_polyline_stats(indexed(10, 10), {{0, 0}, {2, 2}, {4, 4}}));
}

TEST(SegmentStatistics, SamplesAlongTheLineInOrder) {
  const auto m = indexed(10, 10);
  // One sample per column, at y = x / 2: the halves at x = 1 and x = 3 go down to rows 0 and 1.
  const auto s = _segment_stats(m, {0, 0}, {4, 2});
  ASSERT_TRUE(s);
  // samples (0,0), (1,0), (2,1), (3,1), (4,2)
  EXPECT_DOUBLE_EQ(s->avg_temp, (0 + 1 + 102 + 103 + 204) / 5.0);
  EXPECT_EQ(s->max_pos, (IntPair{4, 2}));
}

TEST(SegmentStatistics, CoincidentEndsGiveTwoSamplesOfOnePixel) {
  // A segment without length still has a result, unlike a rectangle without width.
  const auto s = _segment_stats(indexed(10, 10), {3, 3}, {3, 3});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->min_temp, 303.0);
  EXPECT_EQ(s->avg_temp, 303.0);
}

// The border pixels are not on the part outside: it is cut off, not walked
// along the edge.
TEST(SegmentStatistics, LeavingTheImageIsClippedAtTheBorder) {
  const auto s = _segment_stats(indexed(10, 10), {8, 0}, {12, 0});
  ASSERT_TRUE(s);
  // samples x = 8, 9
  EXPECT_DOUBLE_EQ(s->avg_temp, (8 + 9) / 2.0);
  EXPECT_EQ(s->max_pos, (IntPair{9, 0}));
  EXPECT_FALSE(_segment_stats(indexed(10, 10), {12, 0}, {20, 5})) << "misses the image";
}

TEST(SegmentStatistics, FirstExtremeFromAWins) {
  // Runs from right to left, so a scan by rising column would wrongly report (1, 2).
  const auto s = _segment_stats(uniform(10, 10, 5.0), {6, 2}, {1, 2});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->min_pos, (IntPair{6, 2}));
  EXPECT_EQ(s->max_pos, (IntPair{6, 2}));
}

}  // namespace
}  // namespace flir_sdk
