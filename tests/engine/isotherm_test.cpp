// Isotherms in the engine: each condition on a synthetic image of known
// temperatures, the derived humidity and insulation temperatures, blending,
// painting order, ids and refused values, and the fused views.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "api/isotherm_codes.h"
#include "api/render_codes.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"
#include "image/view_renderer.h"
#include "isotherm/isotherm_collection.h"
#include "isotherm/isotherm_conditions.h"
#include "isotherm/isotherm_fill.h"
#include "render/ycbcr.h"
#include "render_test_support.h"

namespace quarn::isotherm {
namespace {

using render::Rgb8;

constexpr int kWidth = 64;
constexpr int kHeight = 3;

ACS_ThermalValue celsius(double value) {
  return ACS_ThermalValue{value, ACS_CELSIUS, 1};
}

ACS_Isotherm_Type above(double cutoff) {
  ACS_Isotherm_Type type{};
  type.type = ACS_ISOTHERM_ABOVE;
  type.value.above.cutoff = celsius(cutoff);
  return type;
}

ACS_Isotherm_Type below(double cutoff) {
  ACS_Isotherm_Type type{};
  type.type = ACS_ISOTHERM_BELOW;
  type.value.below.cutoff = celsius(cutoff);
  return type;
}

// The ends are passed on unsorted, so that a test can give them in reverse.
ACS_Isotherm_Type interval(double a, double b) {
  ACS_Isotherm_Type type{};
  type.type = ACS_ISOTHERM_INTERVAL;
  type.value.interval.min = celsius(a);
  type.value.interval.max = celsius(b);
  return type;
}

// The dew point and threshold stay zero here; the engine derives them from these three values.
ACS_Isotherm_Type humidity(float air_humidity, float alarm, double air) {
  ACS_Isotherm_Type type{};
  type.type = ACS_ISOTHERM_HUMIDITY;
  type.value.humidity.airHumidity = air_humidity;
  type.value.humidity.airHumidityAlarmLevel = alarm;
  type.value.humidity.atmosphericTemperature = celsius(air);
  return type;
}

// The factor is a percentage of the way from outdoor to indoor temperature: 70 between -5 and 20
// degC means 12.5 degC. The derived temperature itself stays zero for the engine to fill.
ACS_Isotherm_Type insulation(double indoor, double outdoor, float factor) {
  ACS_Isotherm_Type type{};
  type.type = ACS_ISOTHERM_INSULATION;
  type.value.insulation.indoorAirTemperature = celsius(indoor);
  type.value.insulation.outdoorAirTemperature = celsius(outdoor);
  type.value.insulation.insulationFactor = factor;
  return type;
}

ACS_Isotherm_FillMode fill(ACS_Rgb color, int32_t blending = ACS_BLENDING_SOLID) {
  ACS_Isotherm_FillMode mode{};
  mode.type = ACS_FILLMODE_BLENDED_COLOR;
  mode.value.color.blendingMode = blending;
  mode.value.color.color = ACS_Ycbcr_fromRgb(color);
  return mode;
}

// Takes the records by value so that tests can pass temporaries, whose addresses the C interface
// needs. Returns null when the engine refuses the values; the reason is then in the last error
// code.
ACS_Isotherm* add_to(ACS_Isotherms* isotherms, ACS_Isotherm_Type type, ACS_Isotherm_FillMode mode) {
  return ACS_Isotherms_add(isotherms, &type, &mode);
}

// The colour as it looks after the trip through YCbCr, where each component is rounded to a byte.
// Rendered pixels are compared with this and not with the RGB given, which may differ by a step or
// so.
Rgb8 shown(ACS_Rgb color) {
  const ACS_Rgb c = ACS_Rgb_fromYcbcr(ACS_Ycbcr_fromRgb(color));
  return Rgb8{c.r, c.g, c.b};
}

// About 17.6 to 35 degC over the columns, white hot (grey) palette.
std::unique_ptr<ACS_ThermalImage_> ramp_image() {
  auto image = std::make_unique<ACS_ThermalImage_>();
  image->data = render::test::make_image(kWidth, kHeight, render::test::ramp(kWidth, kHeight, 17000, 50));
  // With a grey palette, a pixel that has any colour must have been painted by an isotherm.
  // coloured() depends on this.
  image->view.palette_preset = quarn::palette_preset_from_code(ACS_PALETTE_WHITEHOT);
  return image;
}

// Renders afresh from the image's present data, view and isotherms, so a change to any of them
// shows in the next call.
render::RgbaImage rendered(ACS_ThermalImage_& image) {
  render::RgbaImage out;
  render::render_view(image.data, image.view, image.isotherms, out);
  return out;
}

// Tells a painted pixel from a palette one by unequal channels. A grey fill would go unnoticed, so
// tests that use this need a fill with colour.
bool coloured(uint32_t pixel) {
  const Rgb8 c = render::unpack_rgb(pixel);
  return c.r != c.g || c.g != c.b;
}

// Column x's temperature in degrees Celsius.
double column_celsius(const ACS_ThermalImage_& image, int x) {
  // Looks at row 0, while the condition test samples row 1. This relies on the ramp having the
  // same values in each row.
  return image.data.temperature_table()[image.data.raw_at(x, 0)];
}

// `marks` states, apart from the painting code, which temperatures in Celsius the isotherm should
// cover.
struct ConditionCase {
  const char* name;
  ACS_Isotherm_Type type;
  std::function<bool(double)> marks;
};

TEST(IsothermConditions, EachTypePaintsExactlyThePixelsItsConditionHolds) {
  auto image = ramp_image();
  // Ends taken from real pixels, so the inclusive ends are exercised.
  const double t20 = column_celsius(*image, 20);
  const double t40 = column_celsius(*image, 40);
  // The argument order is air temperature, humidity, alarm level, unlike humidity() above, which
  // takes the air temperature last. The value comes from the engine itself, so the humidity case
  // checks the painting; the formula is checked against hand-computed values in the next test.
  const double dew_threshold = condensation_threshold(30.0, 60.0, 80.0);
  std::vector<double> columns;
  // Read once, before the loop below switches units, so that each unit is held to the same
  // expected columns.
  for (int x = 0; x < kWidth; ++x) columns.push_back(column_celsius(*image, x));
  // Both insulation cases have their limit at 25 degC but mark opposite sides. Warm inside: 24
  // degC gives (24 - 15) / 20 * 100 = 45, below 50 and marked. Warm outside: 26 degC gives (26 -
  // 35) / -20 * 100 = 45 and is marked, while 24 degC gives 55 and is not. With equal temperatures
  // the index would divide by zero, and nothing may be marked.
  const std::vector<ConditionCase> cases = {
      {"above", above(t20), [&](double t) { return t >= t20; }},
      {"below", below(t20), [&](double t) { return t <= t20; }},
      {"interval, ends reversed", interval(t40, t20), [&](double t) { return t >= t20 && t <= t40; }},
      {"humidity", humidity(60.0f, 80.0f, 30.0), [&](double t) { return t <= dew_threshold; }},
      {"insulation, warm inside", insulation(35.0, 15.0, 50.0f),
       [](double t) { return (t - 15) / 20 * 100 < 50; }},
      {"insulation, warm outside", insulation(15.0, 35.0, 50.0f),
       [](double t) { return (t - 35) / -20 * 100 < 50; }},
      {"insulation, no difference", insulation(25.0, 25.0, 50.0f), [](double) { return false; }},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The image is shared by all cases, so the previous case's isotherm has to go before the next
    // is added.
    ACS_Isotherms_clear(ACS_ThermalImage_getIsotherms(image.get()));
    ASSERT_NE(add_to(ACS_ThermalImage_getIsotherms(image.get()), c.type, fill({0, 191, 0})), nullptr)
        << ACS_getLastErrorMessage();
    // The unit of the image changes nothing: the record is in Celsius.
    for (const auto unit : {TemperatureUnit::celsius, TemperatureUnit::fahrenheit, TemperatureUnit::kelvin}) {
      image->data.set_unit(unit);
      const render::RgbaImage out = rendered(*image);
      int marked = 0;
      for (int x = 0; x < kWidth; ++x) {
        const bool expected = c.marks(columns[x]);
        // Checked for each column, marked or not, so a condition that covers too much fails as
        // well as one that covers too little.
        EXPECT_EQ(coloured(out.at(x, 1)), expected) << "column " << x << " unit " << static_cast<int>(unit);
        if (expected) {
          EXPECT_EQ(render::unpack_rgb(out.at(x, 1)), shown({0, 191, 0}));
        }
        marked += expected;
      }
      // Keeps a case from passing because its limits lie outside the ramp and nothing was expected
      // to be painted. The case without a temperature difference is the one that should mark
      // nothing.
      if (std::string(c.name) != "insulation, no difference") {
        EXPECT_GT(marked, 0);
      }
    }
    // The unit loop leaves the image in kelvin; the next case starts from Celsius again.
    image->data.set_unit(TemperatureUnit::celsius);
  }
}

TEST(IsothermConditions, DerivedTemperaturesMatchHandComputedValues) {
  // Magnus over water (b 17.62, c 243.12 degC), computed by hand:
  //   20 degC, 50 %: dew point 9.2552, threshold at 80 % 12.6172;
  //   5 degC, 90 %: dew point 3.4950, threshold at 75 % 7.6482.
  struct HumidityCase {
    float rh, alarm;
    double air, dew, threshold;
  };
  // The threshold is the surface temperature at which the air would reach the alarm humidity. For
  // 20 degC, 50 % and alarm 80 %: ln(0.5 / 0.8) + 17.62 * 20 / 263.12 = -0.4700 + 1.3393 = 0.8693,
  // and 243.12 * 0.8693 / (17.62 - 0.8693) = 12.617. At an alarm level of 100 % the threshold is
  // the dew point itself, as the third case shows.
  for (const auto& c : {HumidityCase{50, 80, 20, 9.2552, 12.6172}, HumidityCase{90, 75, 5, 3.4950, 7.6482},
                        HumidityCase{70, 100, 20, 14.3592, 14.3592}}) {
    // Calls completed() directly, without an image; the conversions on either side are there
    // because the test builds and reads the C records.
    const ACS_Isotherm_Type done =
        quarn::to_interface(completed(quarn::isotherm_type_from_interface(humidity(c.rh, c.alarm, c.air))));
    EXPECT_NEAR(done.value.humidity.dewPointTemperature.value, c.dew, 0.01);
    EXPECT_NEAR(done.value.humidity.thresholdTemperature.value, c.threshold, 0.01);
    EXPECT_EQ(done.value.humidity.thresholdTemperature.unit, ACS_CELSIUS);
    EXPECT_EQ(done.value.humidity.thresholdTemperature.state, 1);
  }
  // Index 70 % between -5 outside and 20 inside: -5 + 0.7 * 25.
  EXPECT_NEAR(quarn::to_interface(completed(quarn::isotherm_type_from_interface(insulation(20, -5, 70))))
                  .value.insulation.insulationTemperature.value,
              12.5, 1e-9);

  // The engine fills the record it hands back.
  auto image = ramp_image();
  ACS_Isotherm* isotherm =
      add_to(ACS_ThermalImage_getIsotherms(image.get()), humidity(50, 80, 20), fill({0, 191, 191}));
  ASSERT_NE(isotherm, nullptr);
  const ACS_Isotherm_Type stored = ACS_Isotherm_getType(isotherm);
  EXPECT_NEAR(stored.value.humidity.dewPointTemperature.value, 9.2552, 0.01);
  EXPECT_NEAR(stored.value.humidity.thresholdTemperature.value, 12.6172, 0.01);
}

TEST(IsothermFill, BlendingModesOnOnePixel) {
  const Rgb8 grey{100, 100, 100};
  const ACS_Rgb red{200, 0, 0};
  const Rgb8 red_shown = shown(red);
  // Paints the same red over the same grey with the given blending, so the results below differ
  // through the mode alone.
  const auto painted = [&](int32_t blending) {
    return apply_fill(quarn::isotherm_fill_from_interface(fill(red, blending)), grey);
  };

  EXPECT_EQ(painted(ACS_BLENDING_SOLID), red_shown);
  const Rgb8 half = painted(ACS_BLENDING_TRANSPARENT);
  // The mean of fill and palette colour, with halves rounded up: a channel of 200 over 100 gives
  // (200 + 100 + 1) / 2 = 150, and 0 over 100 gives 50.
  EXPECT_EQ(half, (Rgb8{static_cast<uint8_t>((red_shown.r + 100 + 1) / 2),
                        static_cast<uint8_t>((red_shown.g + 100 + 1) / 2),
                        static_cast<uint8_t>((red_shown.b + 100 + 1) / 2)}));
  // Y-following: the fill's chroma, the palette colour's luminance (or half way).
  const render::Ycbcr8 fill_ycc = render::ycbcr_from_rgb(red_shown);
  // The tolerances allow for rounding in both conversions. They suffice because no channel is
  // clipped here: this red's chroma at luminance 100 gives roughly 240, 40, 40. A stronger fill
  // could leave the range 0 to 255, and its luminance and chroma would then shift further.
  const render::Ycbcr8 follow = render::ycbcr_from_rgb(painted(ACS_BLENDING_FOLLOW_Y));
  EXPECT_NEAR(follow.y, 100, 1);
  EXPECT_NEAR(follow.cb, fill_ycc.cb, 2);
  EXPECT_NEAR(follow.cr, fill_ycc.cr, 2);
  const render::Ycbcr8 linked = render::ycbcr_from_rgb(painted(ACS_BLENDING_LINKED_Y));
  // The red has a luminance of about 60, so half way to the grey's 100 is about 80.
  EXPECT_NEAR(linked.y, (fill_ycc.y + 100) / 2.0, 1);
  EXPECT_NEAR(linked.cr, fill_ycc.cr, 2);

  // A palette fill: the entry at the palette colour's luminance.
  std::vector<ACS_Ycbcr> inverted(256);
  // Runs from white to black, so that a result taken from the table cannot be mistaken for the
  // unchanged palette colour.
  for (int i = 0; i < 256; ++i) inverted[i] = ACS_Ycbcr{static_cast<uint8_t>(255 - i), 128, 128};
  ACS_Isotherm_FillMode palette_fill{};
  palette_fill.type = ACS_FILLMODE_PALETTE;
  palette_fill.value.palette.colors = inverted.data();
  // The grey's luminance is 100, and entry 100 holds 255 - 100 = 155 with neutral chroma, hence
  // grey 155.
  EXPECT_EQ(apply_fill(quarn::isotherm_fill_from_interface(palette_fill), grey), (Rgb8{155, 155, 155}));
}

TEST(IsothermFill, LaterIsothermsPaintOverEarlierOnes) {
  auto image = ramp_image();
  // The two cutoffs split the ramp: column 30 lies above t20 alone and gets one isotherm, column
  // 50 lies above both.
  const double t20 = column_celsius(*image, 20);
  const double t40 = column_celsius(*image, 40);
  add_to(ACS_ThermalImage_getIsotherms(image.get()), above(t20), fill({191, 0, 0}));
  ACS_Isotherm* blue = add_to(ACS_ThermalImage_getIsotherms(image.get()), above(t40), fill({0, 0, 191}));
  render::RgbaImage out = rendered(*image);
  EXPECT_EQ(render::unpack_rgb(out.at(30, 0)), shown({191, 0, 0}));
  EXPECT_EQ(render::unpack_rgb(out.at(50, 0)), shown({0, 0, 191}));
  // Transparent over solid mixes the two.
  const ACS_Isotherm_FillMode transparent = fill({0, 0, 191}, ACS_BLENDING_TRANSPARENT);
  // The handle returned when adding still refers to the isotherm in the image, so the new fill
  // shows in the next rendering without removing and adding it again.
  ACS_Isotherm_setFillMode(blue, &transparent);
  out = rendered(*image);
  const Rgb8 mixed = render::unpack_rgb(out.at(50, 0));
  // The blue is mixed with the red already painted there and not with the palette grey, so red is
  // left at about half its value. The tolerance of 1 covers the rounding of halves.
  EXPECT_NEAR(mixed.r, shown({191, 0, 0}).r / 2.0, 1);
  EXPECT_NEAR(mixed.b, shown({0, 0, 191}).b / 2.0, 1);
  // Removing the red one leaves only the blue blend, over the palette grey.
  ACS_Isotherms_remove(ACS_ThermalImage_getIsotherms(image.get()), 1);
  out = rendered(*image);
  // Column 30 is colder than t40, so without the red isotherm nothing covers it.
  EXPECT_FALSE(coloured(out.at(30, 0)));
  EXPECT_TRUE(coloured(out.at(50, 0)));
}

TEST(IsothermCollection, IdsAreUniqueStableAndNeverReused) {
  auto image = ramp_image();
  ACS_Isotherms* isotherms = ACS_ThermalImage_getIsotherms(image.get());
  // The handle refers to the image's own collection and not to a copy. Other tests here rely on
  // that when they mix calls on the handle with direct access to image->isotherms.
  ASSERT_EQ(quarn::object_of(isotherms), &image->isotherms);
  EXPECT_EQ(ACS_Isotherms_size(isotherms), 0u);
  std::vector<size_t> ids;
  for (double cutoff : {20.0, 25.0, 30.0})
    ids.push_back(ACS_Isotherm_getId(add_to(isotherms, above(cutoff), fill({1, 2, 3}))));
  EXPECT_EQ(ids, (std::vector<size_t>{1, 2, 3}));

  // Taken before the removal, so that it still holds the isotherm that is about to leave the
  // collection.
  ACS_ListIsotherm* before = ACS_Isotherms_getAll(isotherms);
  ACS_Isotherms_remove(isotherms, 2);
  ACS_Isotherms_remove(isotherms, 99);  // unknown: nothing happens
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  // A list keeps its items alive; the removed one still answers.
  ASSERT_EQ(ACS_ListIsotherm_size(before), 3u);
  // List positions start at 0 and ids at 1, so the item at 1 is the removed id 2.
  EXPECT_EQ(ACS_Isotherm_getId(ACS_ListIsotherm_item(before, 1)), 2u);
  const ACS_Isotherm_Type below_zero = below(0);
  ACS_Isotherm_setType(ACS_ListIsotherm_item(before, 1), &below_zero);  // detached: changes nothing shown
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  ACS_ListIsotherm_free(before);

  // The next id is 4: neither the removed id 2 nor the attempt to remove 99 affects the numbering.
  EXPECT_EQ(ACS_Isotherm_getId(add_to(isotherms, above(10), fill({1, 2, 3}))), 4u);
  ACS_ListIsotherm* after = ACS_Isotherms_getAll(isotherms);
  std::vector<size_t> listed;
  for (size_t i = 0; i < ACS_ListIsotherm_size(after); ++i)
    listed.push_back(ACS_Isotherm_getId(ACS_ListIsotherm_item(after, i)));
  // The list keeps the order of adding, which is also the painting order.
  EXPECT_EQ(listed, (std::vector<size_t>{1, 3, 4}));
  // Index 3 is one past the end of a list of three: null and an error, where the unknown id in
  // remove was no error.
  EXPECT_EQ(ACS_ListIsotherm_item(after, 3), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);
  ACS_ListIsotherm_free(after);

  ACS_Isotherms_clear(isotherms);
  EXPECT_EQ(ACS_Isotherms_size(isotherms), 0u);
  // Clearing does not restart the numbering, so an id noted before the clear cannot come to mean
  // another isotherm.
  EXPECT_EQ(ACS_Isotherm_getId(add_to(isotherms, above(10), fill({1, 2, 3}))), 5u);
}

// Ids are 32 bits in the file's record: a stored id at the top of that
// range once pushed the next one past it, and saving truncated it.
TEST(IsothermCollection, IdsStayThirtyTwoBitsAndUniqueAfterTheLargestStoredOne) {
  auto image = ramp_image();
  ACS_Isotherms* isotherms = ACS_ThermalImage_getIsotherms(image.get());
  // Added through the interface to get one valid model isotherm; the stored ones below are copies
  // of it that differ in their ids.
  add_to(isotherms, above(20), fill({1, 2, 3}));
  quarn::isotherm::Isotherm model = *image->isotherms.items.front();
  std::vector<quarn::isotherm::Isotherm> stored;
  // The awkward ids a file could hold: the largest possible, the same one twice, and zero. The 1
  // is one that a counter starting over after the maximum would meet again.
  for (uint32_t id : {UINT32_MAX, 7u, 7u, 0u, 1u}) {
    stored.push_back(model);
    stored.back().id = id;
  }
  // Replaces what the collection held, so the isotherm added above does not count towards the 8
  // expected below.
  quarn::isotherm::load(image->isotherms, stored);
  std::set<size_t> ids;
  // No number follows UINT32_MAX within 32 bits, so these three must be given free ids from lower
  // down.
  for (int i = 0; i < 3; ++i) add_to(isotherms, above(30), fill({1, 2, 3}));
  for (const auto& item : image->isotherms.items) {
    EXPECT_LE(item->id, UINT32_MAX);
    EXPECT_NE(item->id, 0u);
    // insert() reports false in `second` when the id is already in the set, which is how a
    // duplicate is found.
    EXPECT_TRUE(ids.insert(item->id).second) << "id " << item->id << " twice";
  }
  // Five loaded and three added. Since all eight ids differ and none is zero, the second 7 and the
  // 0 must have received new ones.
  EXPECT_EQ(ids.size(), 8u);
  EXPECT_TRUE(ids.contains(UINT32_MAX) && ids.contains(7) && ids.contains(1)) << "stored ids are kept";
  ACS_Isotherms_remove(isotherms, size_t{UINT32_MAX} + 1);  // names none: nothing happens
  EXPECT_EQ(ACS_Isotherms_size(isotherms), 8u);
}

TEST(IsothermCollection, RefusedValuesChangeNothing) {
  auto image = ramp_image();
  ACS_Isotherms* isotherms = ACS_ThermalImage_getIsotherms(image.get());
  ACS_Isotherm_Type unknown{};
  // No isotherm type has this code. An unknown code is an invalid argument, whereas a known type
  // with an impossible number is out of range.
  unknown.type = 9;
  struct Refused {
    ACS_Isotherm_Type type;
    int32_t code;
  };
  // -300 degC lies below absolute zero, and at 0 % humidity the dew point formula would need the
  // logarithm of zero. NaN is there because each ordered comparison with it is false: a check
  // written as "less than the minimum or more than the maximum" would let it through.
  for (const auto& r :
       {Refused{unknown, ACS_ERR_INVALID_ARGUMENT}, Refused{above(NAN), ACS_ERR_OUT_OF_RANGE},
        Refused{below(-300), ACS_ERR_OUT_OF_RANGE}, Refused{humidity(0, 80, 20), ACS_ERR_OUT_OF_RANGE},
        Refused{humidity(50, 120, 20), ACS_ERR_OUT_OF_RANGE},
        Refused{humidity(50, 80, 500), ACS_ERR_OUT_OF_RANGE},
        Refused{insulation(20, -5, NAN), ACS_ERR_OUT_OF_RANGE}}) {
    EXPECT_EQ(add_to(isotherms, r.type, fill({1, 2, 3})), nullptr);
    EXPECT_EQ(ACS_getLastErrorCode(), r.code);
  }
  EXPECT_EQ(ACS_Isotherms_size(isotherms), 0u);

  ACS_Isotherm* isotherm = add_to(isotherms, above(25), fill({1, 2, 3}));
  const ACS_Isotherm_Type no_alarm = humidity(50, 0, 20);
  // The new values are checked before anything is stored: after the refusal the isotherm must
  // still be the one above 25 degC, not a mixture of old and new.
  ACS_Isotherm_setType(isotherm, &no_alarm);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);
  EXPECT_EQ(ACS_Isotherm_getType(isotherm).type, ACS_ISOTHERM_ABOVE);
  EXPECT_EQ(ACS_Isotherm_getType(isotherm).value.above.cutoff.value, 25.0);
  const ACS_Isotherm_FillMode unknown_blending = fill({1, 2, 3}, 7);
  ACS_Isotherm_setFillMode(isotherm, &unknown_blending);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  // Zero-initialised, so the pointer to the colours is null, which a palette fill may not have.
  ACS_Isotherm_FillMode no_colours{};
  no_colours.type = ACS_FILLMODE_PALETTE;
  ACS_Isotherm_setFillMode(isotherm, &no_colours);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  // Both refused fills have left the original one in place.
  EXPECT_EQ(ACS_Isotherm_getFillMode(isotherm).value.color.blendingMode, ACS_BLENDING_SOLID);
  EXPECT_EQ(add_to(nullptr, above(1), fill({1, 2, 3})), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);

  // A bounded number per image.
  while (ACS_Isotherms_size(isotherms) < kMaxIsotherms)
    ASSERT_NE(add_to(isotherms, above(1), fill({1, 2, 3})), nullptr);
  // The isotherm from above counts too, so the loop adds kMaxIsotherms - 1 and this one is the
  // first too many.
  EXPECT_EQ(add_to(isotherms, above(1), fill({1, 2, 3})), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);
}

TEST(IsothermRendering, FusedViewsAndOutputColourSpacesShowTheFill) {
  render::RgbaImage photo;
  photo.resize(80, 60);
  // An even grey photo: a green pixel in the fused view cannot come from it.
  for (auto& p : photo.pixels) p = render::pack_rgba({90, 90, 90});
  render::test::ImageOptions options;
  options.visual = render::test::encode_jpeg(photo);
  options.pip = render::test::pip_record(2.0f, 0, 0, 10, 29, 5, 24);
  auto image = std::make_unique<ACS_ThermalImage_>();
  image->data = render::test::make_image(40, 30, render::test::ramp(40, 30, 18000, 30), options);
  image->view.palette_preset = quarn::palette_preset_from_code(ACS_PALETTE_WHITEHOT);
  // -200 degC is a valid temperature and colder than anything in the ramp, so the whole thermal
  // image is filled.
  add_to(ACS_ThermalImage_getIsotherms(image.get()), above(-200), fill({0, 191, 0}));
  image->view.fusion.mode = quarn::fusion_mode_from_code(ACS_FUSION_BLENDING);
  image->view.fusion.blending_level = 1.0;  // thermal colours only, inside the IR field
  const render::RgbaImage fused = rendered(*image);
  // The centre is worked out from the fused picture's own size, which need not be the 40 x 30 of
  // the thermal image.
  EXPECT_EQ(render::unpack_rgb(fused.at(fused.width / 2, fused.height / 2)), shown({0, 191, 0}));

  // The renderer's grey output is the luminance of the painted colour.
  image->view.fusion.mode = quarn::fusion_mode_from_code(ACS_FUSION_THERMAL_ONLY);
  // The colorizer works on the image it is given, so the image must outlive it. The renderer is a
  // view of the colorizer and is not freed by itself.
  ACS_ImageColorizer* colorizer = ACS_ImageColorizer_alloc(image.get());
  ACS_Renderer* renderer = ACS_Colorizer_asRenderer(ACS_ImageColorizer_asColorizer(colorizer));
  // Set before the update, since it is the update that produces the picture.
  ACS_Renderer_setOutputColorSpace(renderer, ACS_COLOR_SPACE_GRAY);
  ACS_Renderer_update(renderer);
  const ACS_ImageBuffer* buffer = ACS_Renderer_getImage(renderer);
  ASSERT_NE(buffer, nullptr) << ACS_getLastErrorMessage();
  // The isotherm covers each thermal pixel, so the first byte stands for the whole grey picture.
  // It must be read before the colorizer is freed.
  EXPECT_EQ(ACS_ImageBuffer_getData(buffer)[0], render::clamp_to_byte(render::luma(shown({0, 191, 0}))));
  ACS_ImageColorizer_free(colorizer);
}

}  // namespace
}  // namespace quarn::isotherm
