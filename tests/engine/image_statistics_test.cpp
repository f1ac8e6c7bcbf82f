// Whole-image statistics: pixels without a temperature are left out and
// counted, wherever they lie, and the extremes name their first pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/image_statistics.h"
#include "render_test_support.h"

namespace quarn {
namespace {

// Each test builds a 3 x 2 image from raw counts and runs compute_statistics on it. Expected
// temperatures come from the image's own table, which is indexed by raw count, so the tests need
// no calibration numbers of their own.
TEST(ImageStatistics, PixelsWithoutATemperatureAreLeftOutAndCounted) {
  // The same four counts appear in each layout, so the expected results stay the same. A gap in
  // the first pixel matters most: an extreme started from NaN would never be replaced, as
  // comparisons with NaN are false.
  for (const std::vector<uint16_t>& raw : {std::vector<uint16_t>{0, 12000, 14000, 0, 16000, 18000},
                                           std::vector<uint16_t>{12000, 14000, 16000, 18000, 0, 0},
                                           std::vector<uint16_t>{18000, 0, 16000, 14000, 0, 12000}}) {
    const ImageData image = render::test::make_image(3, 2, raw);
    const std::vector<double>& table = image.temperature_table();
    ASSERT_TRUE(std::isnan(table[0])) << "raw 0 lies below the calibration";
    const ImageStatistics s = compute_statistics(image);
    EXPECT_EQ(s.invalid_pixels, 2u);
    EXPECT_EQ(s.min, table[12000]);
    EXPECT_EQ(s.max, table[18000]);
    // The sum is divided by the 4 valid pixels, not by 6.
    const double mean = (table[12000] + table[14000] + table[16000] + table[18000]) / 4;
    EXPECT_NEAR(s.mean, mean, 1e-9);
    EXPECT_EQ(raw[static_cast<size_t>(s.hot_y) * 3 + s.hot_x], 18000);
    EXPECT_EQ(raw[static_cast<size_t>(s.cold_y) * 3 + s.cold_x], 12000);
  }
}

TEST(ImageStatistics, TheFirstExtremeRowByRowWins) {
  // 19000 lies at (2, 0) and (0, 1), 11000 at (1, 0) and (1, 1), so a later equal value must not
  // replace the first.
  const ImageData image = render::test::make_image(3, 2, {15000, 11000, 19000, 19000, 11000, 13000});
  const ImageStatistics s = compute_statistics(image);
  EXPECT_EQ(s.hot_x, 2);
  EXPECT_EQ(s.hot_y, 0);
  EXPECT_EQ(s.cold_x, 1);
  EXPECT_EQ(s.cold_y, 0);
  EXPECT_EQ(s.invalid_pixels, 0u);
}

}  // namespace
}  // namespace quarn
