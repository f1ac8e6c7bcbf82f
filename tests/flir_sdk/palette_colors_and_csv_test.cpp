// The palette's colour table and the temperature CSV text, over the real
// engine on images made by size (every pixel reads 20 °C).
#include <gtest/gtest.h>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/sdk_loader.h"
#include "flir_sdk/temperature_csv.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

int luma(const ACS_Rgb& c) {
  return 299 * c.r + 587 * c.g + 114 * c.b;
}

class PaletteColorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      initialize_sdk();
    } catch (const std::exception& e) {
      FAIL() << "engine not loadable: " << e.what();
    }
  }
};

TEST_F(PaletteColorsTest, TheTableOfThePaletteInForceColdestFirst) {
  ThermalImage image = ThermalImage::create(4, 3);
  image.set_palette(PalettePreset::WHITEHOT);
  const std::vector<ACS_Rgb> white_hot = image.get_palette_colors();
  ASSERT_GE(white_hot.size(), 2u);
  EXPECT_LT(luma(white_hot.front()), luma(white_hot.back()));
  image.set_palette(PalettePreset::BLACKHOT);
  const std::vector<ACS_Rgb> black_hot = image.get_palette_colors();
  ASSERT_GE(black_hot.size(), 2u);
  EXPECT_GT(luma(black_hot.front()), luma(black_hot.back()));

  // The rendered picture uses the same table: a uniform image inside the
  // span takes the colour at its position.
  image.set_palette(PalettePreset::IRON);
  image.set_color_distribution_mode(ColorDistributionMode::TEMPERATURE_LINEAR);
  image.set_scale_range(10.0, 30.0);
  const std::vector<ACS_Rgb> iron = image.get_palette_colors();
  const RgbaImage picture = image.render_to_picture();
  const ACS_Rgb middle = iron[(iron.size() - 1) / 2];
  const ACS_Rgb middle_up = iron[iron.size() / 2];
  const auto near = [](const ACS_Rgb& a, uint8_t r, uint8_t g, uint8_t b) {
    return std::abs(a.r - r) <= 2 && std::abs(a.g - g) <= 2 && std::abs(a.b - b) <= 2;
  };
  const uint8_t* p = picture.bytes.data();
  EXPECT_TRUE(near(middle, p[0], p[1], p[2]) || near(middle_up, p[0], p[1], p[2]));
}

TEST(TemperatureCsv, FourDecimalsRowsAndNoNegativeZero) {
  const TemperatureMatrix matrix(2, 3, {20.0, -0.00001, 1.23456, -5.5, 1e3, 0.00005});
  EXPECT_EQ(temperature_csv_text(matrix), "20.0000,0.0000,1.2346\n-5.5000,1000.0000,0.0001\n");
  EXPECT_EQ(temperature_csv_text(TemperatureMatrix()), "");
}

}  // namespace
}  // namespace flir_sdk
