/*
 * Checks the small value types around the SDK: enum names and codes, palette names, the text forms
 * of records, and the helpers that build SDK values. Most tests are pure conversions that need no
 * SDK. The point list tests replace two table entries inside a FakeSdkScope and look at the points
 * that arrive there. The expected strings are exact, so a change of wording, precision or field
 * order in a text form shows up here.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fake_sdk.h"
#include "flir_sdk/enums.h"
#include "flir_sdk/palette_names.h"
#include "flir_sdk/records.h"
#include "flir_sdk/sdk_values.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::FakeSdkScope;

TEST(Enums, NamesAreTheEnumeratorNamesAndCodesTheSdkCodes) {
  EXPECT_EQ(to_string(FusionMode::MSX), "MSX");
  EXPECT_EQ(to_string(PalettePreset::IRON), "IRON");
  EXPECT_EQ(code_of(PalettePreset::IRON), ACS_PALETTE_IRON);
  EXPECT_EQ(code_of(PalettePreset::WHITEHOT), ACS_PALETTE_WHITEHOT);
  EXPECT_EQ(code_of(FusionMode::COLOR_NIGHT_VISION), ACS_FUSION_COLOR_NIGHT_VISION);
  EXPECT_EQ(code_of(ColorDistributionMode::LCE), ACS_DIST_LCE);
  EXPECT_EQ(to_string(ColorDistributionMode::PLATEAU_HISTOGRAM_EQ), "PLATEAU_HISTOGRAM_EQ");
  EXPECT_EQ(to_string(TemperatureUnit::KELVIN), "KELVIN");
  EXPECT_EQ(to_string(ColorSpaceType::RGBA), "RGBA");
  // Takes each listed preset to its code and back, which fails if two presets share a code or one
  // is missing from the reverse lookup.
  for (const PalettePreset p : ALL_PALETTE_PRESETS) EXPECT_EQ(palette_preset_from_code(code_of(p)), p);
}

// The shared palette table is numbered as the interface: each preset's
// enumerator spells its stored name (letters and digits alike).
TEST(Enums, PalettePresetsMatchTheSharedPaletteNames) {
  // Reduces a name to its lower-case letters and digits, so spellings that differ only in case,
  // spaces or underscores compare equal.
  const auto folded = [](std::string_view text) {
    std::string out;
    // The characters are read as unsigned because isalnum and tolower are undefined for negative
    // values other than EOF.
    for (const unsigned char c : text)
      if (std::isalnum(c)) out += static_cast<char>(std::tolower(c));
    return out;
  };
  for (const PalettePreset p : ALL_PALETTE_PRESETS) {
    // Both enumerations must convert into each other without loss; otherwise the name lookup below
    // could read another preset's row.
    EXPECT_EQ(from_rules(to_rules(p)), p);
    EXPECT_EQ(folded(quarn::rules::palette_names(to_rules(p)).stored), folded(to_string(p)));
  }
  // A stored palette is a path with backslashes; the directories and the extension must not
  // prevent the match with iron.
  EXPECT_EQ(preset_for_stored_palette("\\FlashBFS\\system\\iron.pal"), PalettePreset::IRON);
  EXPECT_EQ(palette_display_name(PalettePreset::RAIN_HC), "Rain HC");
}

TEST(Enums, CodesOutsideTheEnumerationAreInvalidArguments) {
  // An unknown code throws and does not fall back to a default mode; code 5, checked below, is
  // still inside the range.
  EXPECT_THROW(fusion_mode_from_code(7), std::invalid_argument);
  EXPECT_THROW(color_distribution_mode_from_code(-1), std::invalid_argument);
  EXPECT_EQ(fusion_mode_from_code(5), FusionMode::PICTURE_IN_PICTURE);
}

TEST(Records, MeasurementDataBuiltFromKindLabelAndIdHasNothingElse) {
  const MeasurementData m("spot", "Sp1", 3);
  EXPECT_FALSE(m.has_min_marker);
  EXPECT_FALSE(m.has_max_marker);
  // The optional fields are tested for presence and not for their value, so a field holding 0.0
  // would also fail here.
  EXPECT_FALSE(m.value || m.min_temp || m.max_temp || m.avg_temp || m.position || m.size ||
               m.min_marker_pos || m.max_marker_pos || m.delta_value || m.points);
}

TEST(Records, TextForms) {
  // Temperatures and deviation are rounded to two places, so 1.118 prints as 1.12. The last field,
  // the count of invalid pixels, is not part of the text.
  EXPECT_EQ(to_string(ImageStatistics{1.234, 5.0, 3.0, 1.118, {3, 4}, {0, 0}, 0}),
            "ImageStatistics(min=1.23, max=5.00, avg=3.00, std_dev=1.12, hot_spot=(3, 4), cold_spot=(0, 0))");
  CameraInfo info;
  info.model = "FLIR E54";
  info.serial = "123";
  EXPECT_EQ(to_string(info), "CameraInfo(model='FLIR E54', serial='123')");
  ThermalParameters p;
  p.emissivity = 0.95;
  p.distance = 1.0;
  EXPECT_EQ(to_string(p), "ThermalParameters(emissivity=0.950, distance=1.00m)");

  // The kind decides which fields are printed: a spot shows value and position, a delta its
  // difference, a reference its value under the short name ref, and the rectangle and line their
  // min, max and avg.
  MeasurementData spot("spot", "Sp1", 1);
  spot.value = 21.456;
  spot.position = IntPair{80, 60};
  EXPECT_EQ(to_string(spot), "MeasurementData(spot 'Sp1' value=21.46 pos=(80, 60))");
  MeasurementData delta("delta", "Dt1", 2);
  delta.delta_value = -1.5;
  EXPECT_EQ(to_string(delta), "MeasurementData(delta 'Dt1' delta=-1.50)");
  MeasurementData ref("reference", "R", 3);
  ref.value = 30.0;
  EXPECT_EQ(to_string(ref), "MeasurementData(ref 'R' value=30.00)");
  MeasurementData box("rectangle", "Bx1", 4);
  box.min_temp = 1.0;
  box.max_temp = 2.0;
  box.avg_temp = 1.5;
  EXPECT_EQ(to_string(box), "MeasurementData(rectangle 'Bx1' min=1.00 max=2.00 avg=1.50)");
  // Missing temperatures print as None, and an empty label still gets its quotes.
  EXPECT_EQ(to_string(MeasurementData("line", "", 5)), "MeasurementData(line '' min=None max=None avg=None)");
}

TEST(SdkValues, ThermalValueHasUnitZeroAndStateOne) {
  const ACS_ThermalValue v = _make_thermal_value(21.5);
  EXPECT_EQ(v.value, 21.5);
  EXPECT_EQ(v.unit, 0);
  EXPECT_EQ(v.state, 1);
}

// Global because the fake that fills it must be a plain function pointer and cannot capture;
// install_point_list_fakes empties it for each test.
std::vector<ACS_Point> added_points;

void install_point_list_fakes() {
  added_points.clear();
  sdk().ACS_ListPoint_create = [] {
    fake().record("ACS_ListPoint_create");
    return testing::handle<ACS_ListPoint>(30);
  };
  sdk().ACS_ListPoint_addPoints = [](ACS_ListPoint*, const ACS_Point* points, size_t count) {
    fake().record("ACS_ListPoint_addPoints");
    // assign replaces the old content, so a call with count 0 leaves the vector empty.
    added_points.assign(points, points + count);
  };
}

TEST(SdkValues, ListPointTruncatesTowardZeroInOneCall) {
  FakeSdkScope scope;
  install_point_list_fakes();
  // Conversion cuts off the fraction: 2.9 becomes 2 and -1.7 becomes -1, where rounding down would
  // give -2.
  ACS_ListPoint* list = _make_list_point(std::vector<std::pair<double, double>>{{2.9, -1.7}, {0.0, 5.0}});
  EXPECT_EQ(list, testing::handle<ACS_ListPoint>(30));
  ASSERT_EQ(added_points.size(), 2u);
  EXPECT_EQ(added_points[0].x, 2);
  EXPECT_EQ(added_points[0].y, -1);
  EXPECT_EQ(added_points[1].y, 5);
  EXPECT_EQ(fake().count("ACS_ListPoint_addPoints"), 1u);
}

TEST(SdkValues, EmptyListPointStillAddsWithCountZero) {
  FakeSdkScope scope;
  install_point_list_fakes();
  // Puts in a leftover point, so the empty vector at the end proves that the call really arrived
  // with count 0.
  added_points = {ACS_Point{9, 9}};
  _make_list_point(std::vector<std::pair<double, double>>{});
  EXPECT_EQ(fake().count("ACS_ListPoint_addPoints"), 1u);
  EXPECT_TRUE(added_points.empty());
}

}  // namespace
}  // namespace flir_sdk
