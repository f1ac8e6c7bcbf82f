#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <tuple>

#include "palette_icon.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

using flir_sdk::PalettePreset;
using Rgb = std::tuple<int, int, int>;

QImage icon_image(PalettePreset preset) {
  const QIcon icon = ThermalViewerApp::_make_palette_icon(preset);
  return icon.pixmap(QSize(64, 14)).toImage();
}

Rgb rgb_at(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return {c.red(), c.green(), c.blue()};
}

// The column must be one colour from the top row to the bottom row.
Rgb column_colour(const QImage& image, int x) {
  const Rgb top = rgb_at(image, x, 0);
  for (int y = 1; y < image.height(); ++y)
    EXPECT_EQ(rgb_at(image, x, y), top) << "column " << x << " row " << y;
  return top;
}

class PaletteIconTest : public QtAppTest {};

TEST_F(PaletteIconTest, BlackAndWhiteColumnsFollowTheLinearRamp) {
  const QImage image = icon_image(PalettePreset::BW);
  ASSERT_EQ(image.size(), QSize(64, 14));
  const std::vector<std::pair<int, int>> expected = {{0, 0},    {1, 4},    {31, 125},
                                                     {32, 130}, {62, 250}, {63, 255}};
  for (const auto& [column, grey] : expected) {
    EXPECT_EQ(column_colour(image, column), Rgb(grey, grey, grey)) << "column " << column;
  }
}

TEST_F(PaletteIconTest, IronColumnsInterpolateBetweenItsStops) {
  const QImage image = icon_image(PalettePreset::IRON);
  EXPECT_EQ(column_colour(image, 13), Rgb(43, 0, 79));
  EXPECT_EQ(column_colour(image, 32), Rgb(211, 64, 27));
  EXPECT_EQ(column_colour(image, 0), Rgb(0, 0, 0));
  EXPECT_EQ(column_colour(image, 63), Rgb(255, 255, 255));
}

TEST_F(PaletteIconTest, HotPalettesRunInOppositeDirections) {
  const QImage white_hot = icon_image(PalettePreset::WHITEHOT);
  const QImage black_hot = icon_image(PalettePreset::BLACKHOT);
  EXPECT_EQ(column_colour(white_hot, 0), Rgb(0, 0, 0));
  EXPECT_EQ(column_colour(white_hot, 63), Rgb(255, 255, 255));
  EXPECT_EQ(column_colour(black_hot, 0), Rgb(255, 255, 255));
  EXPECT_EQ(column_colour(black_hot, 63), Rgb(0, 0, 0));
}

TEST_F(PaletteIconTest, EveryPresetFillsEveryPixelOpaquely) {
  for (const PalettePreset preset : flir_sdk::ALL_PALETTE_PRESETS) {
    const QImage image = icon_image(preset);
    ASSERT_EQ(image.size(), QSize(64, 14));
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        ASSERT_EQ(image.pixelColor(x, y).alpha(), 255) << static_cast<int>(preset) << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(PaletteIconTest, UnknownPresetAndOtherSizes) {
  const QImage grey = palette_icon_pixmap(static_cast<PalettePreset>(99), 10, 3).toImage();
  ASSERT_EQ(grey.size(), QSize(10, 3));
  EXPECT_EQ(rgb_at(grey, 0, 0), Rgb(128, 128, 128));
  EXPECT_EQ(rgb_at(grey, 9, 2), Rgb(128, 128, 128));

  // A one-pixel-wide icon takes the first stop (t = 0 / max(0, 1)).
  const QImage narrow = palette_icon_pixmap(PalettePreset::BLACKHOT, 1, 5).toImage();
  EXPECT_EQ(rgb_at(narrow, 0, 4), Rgb(255, 255, 255));
}

}  // namespace
}  // namespace quarn::viewer
