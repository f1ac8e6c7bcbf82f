#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <tuple>

#include "flir_sdk/thermal_image.h"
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

// The colour table the engine paints pictures with in `preset`.
std::vector<Rgb> engine_table(PalettePreset preset) {
  flir_sdk::ThermalImage image = flir_sdk::ThermalImage::create(4, 3);
  image.set_palette(preset);
  std::vector<Rgb> table;
  for (const ACS_Rgb& rgb : image.get_palette_colors()) table.emplace_back(rgb.r, rgb.g, rgb.b);
  return table;
}

class PaletteIconTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    std::string reason;
    ASSERT_TRUE(engine_available(&reason)) << reason;
  }
};

// An icon as wide as the engine's table shows that table entry by entry; the
// menu's 64-pixel icons begin and end with its coldest and hottest colours.
TEST_F(PaletteIconTest, IconsShowTheEnginesColourTables) {
  for (const PalettePreset preset : flir_sdk::ALL_PALETTE_PRESETS) {
    SCOPED_TRACE(static_cast<int>(preset));
    const std::vector<Rgb> table = engine_table(preset);
    ASSERT_GE(table.size(), 2u);
    const QImage full = palette_icon_pixmap(preset, static_cast<int>(table.size()), 2).toImage();
    for (int x = 0; x < full.width(); ++x)
      ASSERT_EQ(column_colour(full, x), table[static_cast<size_t>(x)]) << x;
    const QImage menu = icon_image(preset);
    ASSERT_EQ(menu.size(), QSize(64, 14));
    EXPECT_EQ(column_colour(menu, 0), table.front());
    EXPECT_EQ(column_colour(menu, 63), table.back());
    for (int y = 0; y < menu.height(); ++y)
      for (int x = 0; x < menu.width(); ++x) ASSERT_EQ(menu.pixelColor(x, y).alpha(), 255) << x << "," << y;
  }
}

TEST_F(PaletteIconTest, HotPalettesRunInOppositeDirections) {
  const QImage white_hot = icon_image(PalettePreset::WHITEHOT);
  const QImage black_hot = icon_image(PalettePreset::BLACKHOT);
  EXPECT_EQ(column_colour(white_hot, 0), Rgb(0, 0, 0));
  EXPECT_EQ(column_colour(white_hot, 63), Rgb(255, 255, 255));
  EXPECT_EQ(column_colour(black_hot, 0), Rgb(255, 255, 255));
  EXPECT_EQ(column_colour(black_hot, 63), Rgb(0, 0, 0));
}

TEST_F(PaletteIconTest, UnknownPresetAndOtherSizes) {
  const QImage grey = palette_icon_pixmap(static_cast<PalettePreset>(99), 10, 3).toImage();
  ASSERT_EQ(grey.size(), QSize(10, 3));
  EXPECT_EQ(rgb_at(grey, 0, 0), Rgb(128, 128, 128));
  EXPECT_EQ(rgb_at(grey, 9, 2), Rgb(128, 128, 128));

  // A one-pixel-wide icon takes the first entry (t = 0 / max(0, 1)).
  const QImage narrow = palette_icon_pixmap(PalettePreset::BLACKHOT, 1, 5).toImage();
  EXPECT_EQ(rgb_at(narrow, 0, 4), Rgb(255, 255, 255));
}

}  // namespace
}  // namespace quarn::viewer
