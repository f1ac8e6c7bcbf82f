// The isotherm operations of ThermalImage over the real engine, on images
// made by size (every pixel reads 20 degC), so no sample file is needed. The
// engine comes from ATLAS_C_SDK_DIR or, without it, from this build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/sdk_loader.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

namespace fs = std::filesystem;

// Loads the engine before each test and offers colour helpers. Expected fill colours go through
// shown() first, since the engine's round trip through YCbCr may not give back the exact RGB that
// was set.
class IsothermsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      initialize_sdk();
    } catch (const std::exception& e) {
      // A fatal failure in SetUp keeps the test body from running, so no test goes on to use an
      // engine that did not load.
      FAIL() << "engine not loadable: " << e.what();
    }
  }

  // The fill colour as the engine shows it (it keeps colours as YCbCr).
  static ACS_Rgb shown(ACS_Rgb color) { return sdk().ACS_Rgb_fromYcbcr(sdk().ACS_Ycbcr_fromRgb(color)); }

  // ACS_Rgb comes from a C header and has no operator==, so the channels are compared one by one.
  static bool same(ACS_Rgb a, ACS_Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

  // Every pixel of the picture has `color`.
  static bool all_pixels(const RgbaImage& picture, ACS_Rgb color) {
    // Steps four bytes per pixel and leaves the fourth, alpha, out of the comparison. The bytes
    // are walked as one run, so the rows must be packed without padding.
    for (size_t i = 0; i + 3 < picture.bytes.size(); i += 4)
      if (!same(ACS_Rgb{picture.bytes[i], picture.bytes[i + 1], picture.bytes[i + 2]}, color)) return false;
    return true;
  }
};

TEST_F(IsothermsEndToEnd, CountIdsAndTheSdksOrder) {
  ThermalImage image = ThermalImage::create(8, 6);
  EXPECT_EQ(image.get_isotherms_count(), 0u);
  EXPECT_TRUE(image.get_isotherm_ids().empty());
  const size_t a = image.add_isotherm_above(30.0);
  const size_t b = image.add_isotherm_below(10.0);
  EXPECT_NE(a, b);
  EXPECT_EQ(image.get_isotherm_ids(), (std::vector<size_t>{a, b}));
  EXPECT_EQ(image.get_isotherms_count(), 2u);
  image.remove_isotherm(a);
  // Adding after a removal checks two rules at once: the remaining isotherm keeps its place ahead
  // of the new one, and the freed id is not reused.
  const size_t c = image.add_isotherm_interval(1.0, 2.0);
  EXPECT_EQ(image.get_isotherm_ids(), (std::vector<size_t>{b, c}));
  EXPECT_NE(c, a) << "ids are not given again";
  image.clear_isotherms();
  EXPECT_EQ(image.get_isotherms_count(), 0u);
}

TEST_F(IsothermsEndToEnd, HumidityDefaultsInCelsiusWhateverTheUnit) {
  ThermalImage image = ThermalImage::create(8, 6);
  image.set_temperature_unit(TemperatureUnit::FAHRENHEIT);
  image.add_isotherm_humidity();
  const std::vector<IsothermData> listed = image.get_isotherms();
  ASSERT_EQ(listed.size(), 1u);
  const ACS_Isotherm_Humidity& h = listed[0].type.value.humidity;
  EXPECT_EQ(listed[0].type.type, ISOTHERM_HUMIDITY);
  EXPECT_EQ(h.airHumidity, 50.0f);
  EXPECT_EQ(h.airHumidityAlarmLevel, 80.0f);
  // Still 20 with unit 0 (Celsius), although the image is set to Fahrenheit, where the same
  // temperature would read 68.
  EXPECT_EQ(h.atmosphericTemperature.value, 20.0);
  EXPECT_EQ(h.atmosphericTemperature.unit, 0);
  // The engine fills what it computed: Magnus dew point and alarm threshold.
  EXPECT_NEAR(h.dewPointTemperature.value, 9.2552, 0.01);
  // The surface temperature at which this air reaches the 80 % alarm level. With Magnus constants
  // 17.62 and 243.12, g = ln(0.50 / 0.80) + 17.62 * 20 / 263.12 = 0.8693, and 243.12 * g / (17.62
  // - g) = 12.617. The dew point is the same sum with ln(0.50), which gives 9.255.
  EXPECT_NEAR(h.thresholdTemperature.value, 12.6172, 0.01);
  EXPECT_EQ(listed[0].fill_type, FILLMODE_BLENDED_COLOR);
  EXPECT_EQ(listed[0].blending, BLENDING_SOLID);
  EXPECT_TRUE(same(listed[0].color, shown({0, 191, 191})));
}

TEST_F(IsothermsEndToEnd, UpdateTypeFillsMissingValuesWithDefaults) {
  ThermalImage image = ThermalImage::create(8, 6);
  const size_t id = image.add_isotherm_above(30.0);
  IsothermValues values;
  // Only the minimum is given, so the maximum falls back to 0.0. The resulting interval, 12 to 0,
  // is accepted although its bounds are reversed, and the isotherm keeps its id.
  values.min_val = 12.0;
  image.update_isotherm_type(id, ISOTHERM_INTERVAL, values);
  const std::vector<IsothermData> listed = image.get_isotherms();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].id, id);
  EXPECT_EQ(listed[0].type.type, ISOTHERM_INTERVAL);
  EXPECT_EQ(listed[0].type.value.interval.min.value, 12.0);
  EXPECT_EQ(listed[0].type.value.interval.max.value, 0.0);
}

TEST_F(IsothermsEndToEnd, RenderingFollowsAddUpdateAndRemove) {
  ThermalImage image = ThermalImage::create(8, 6);  // every pixel 20 degC
  // The image is uniform, so one corner pixel stands for the whole picture without isotherms. It
  // is taken before any is added and compared again after the last is cleared.
  const ACS_Rgb plain_corner = [&] {
    const RgbaImage p = image.render_to_picture();
    return ACS_Rgb{p.bytes[0], p.bytes[1], p.bytes[2]};
  }();
  // At 20 degC each pixel is above 19 and none is below 10, so at first only the warm isotherm
  // paints.
  const size_t warm = image.add_isotherm_above(19.0, {191, 0, 0});
  const size_t cold = image.add_isotherm_below(10.0);
  EXPECT_TRUE(all_pixels(image.render_to_picture(), shown({191, 0, 0})));
  // Two updates in a row on different ids, each found by its own lookup.
  image.update_isotherm_color(warm, {0, 0, 191}, BLENDING_SOLID);
  // Raising the cutoff to 25 makes the cold isotherm cover the 20 degC pixels too, so both now
  // match and the order of painting decides.
  image.update_isotherm_type(cold, ISOTHERM_BELOW, IsothermValues{.cutoff = 25.0});
  image.update_isotherm_color(cold, {0, 191, 0});
  EXPECT_TRUE(all_pixels(image.render_to_picture(), shown({0, 191, 0}))) << "the later isotherm paints over";
  image.remove_isotherm(cold);
  // The warm isotherm's new blue was hidden until now; removing the one above it shows that the
  // earlier colour update did take effect.
  EXPECT_TRUE(all_pixels(image.render_to_picture(), shown({0, 0, 191})));
  image.clear_isotherms();
  EXPECT_TRUE(all_pixels(image.render_to_picture(), plain_corner));
}

TEST_F(IsothermsEndToEnd, RemovedOrUnknownIdsAreNotFound) {
  ThermalImage image = ThermalImage::create(8, 6);
  const size_t id = image.add_isotherm_interval(1.0, 2.0);
  image.remove_isotherm(id);
  // One id that was valid until its removal and one that was never given must fail with the same
  // text.
  for (const size_t missing : {id, size_t{99}}) {
    try {
      image.update_isotherm_color(missing, ACS_Rgb{0, 0, 0});
      FAIL() << missing;
    } catch (const FLIRSDKError& e) {
      EXPECT_EQ(std::string(e.what()), "Isotherm " + std::to_string(missing) + " not found");
    }
  }
}

TEST_F(IsothermsEndToEnd, RefusedValuesRaiseWithTheOperationsContext) {
  ThermalImage image = ThermalImage::create(8, 6);
  try {
    // The third argument is the atmospheric temperature; 500 is refused by the engine.
    image.add_isotherm_humidity(50.0, 80.0, 500.0);
    FAIL();
  } catch (const FLIRSDKError& e) {
    // rfind with position 0 tests for a prefix: the context in front is fixed, while the text
    // after it is the engine's own.
    EXPECT_EQ(std::string(e.what()).rfind("Isotherms_add humidity: ", 0), 0u) << e.what();
  }
  const size_t id = image.add_isotherm_above(30.0);
  try {
    image.update_isotherm_type(id, 9);
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Isotherm_setType: ", 0), 0u) << e.what();
  }
  EXPECT_EQ(image.get_isotherms().at(0).type.type, ISOTHERM_ABOVE) << "a refused change changes nothing";
}

TEST_F(IsothermsEndToEnd, SavedAndReopenedWithTheSameIsotherms) {
  const char* tmp = std::getenv("QUARN_TEST_TMP");
  const fs::path dir = (tmp ? fs::path(tmp) : fs::temp_directory_path()) / "flir_sdk_isotherms";
  fs::create_directories(dir);
  ThermalImage image = ThermalImage::create(8, 6);
  image.add_isotherm_insulation(21.0, -3.0, 65.0, {10, 20, 30}, BLENDING_LINKED_Y);
  image.add_isotherm_interval(30.0, 25.0);
  // Taken from the image in memory and used for both formats, so the second save also shows that
  // the first one left the isotherms as they were.
  const std::vector<IsothermData> before = image.get_isotherms();
  for (const auto& [format, name] :
       {std::pair{FileFormat::JPEG, "i.jpg"}, std::pair{FileFormat::FFF, "i.fff"}}) {
    SCOPED_TRACE(name);
    image.save((dir / name).string(), format);
    ThermalImage reopened((dir / name).string());
    const std::vector<IsothermData> after = reopened.get_isotherms();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].id, before[i].id);
      // Compares the type byte for byte, including the parts of the value that this kind of
      // isotherm does not use, so the whole structure has to survive the file.
      EXPECT_EQ(std::memcmp(&after[i].type, &before[i].type, sizeof(ACS_Isotherm_Type)), 0);
      EXPECT_EQ(after[i].blending, before[i].blending);
      EXPECT_TRUE(same(after[i].color, before[i].color));
    }
  }
}

}  // namespace
}  // namespace flir_sdk
