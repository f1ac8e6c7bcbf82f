// Isotherms on the command line: --isotherm of render and convert, and the
// isotherms info lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "csv_reading.h"
#include "png_reading.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;

// A threshold between two printed temperatures near `near`, far enough from
// both that the four printed decimals decide every pixel.
double threshold_between_pixels(std::vector<double> temps, double near) {
  // temps is a copy, so sorting it leaves the caller's values in pixel order, which the caller
  // still needs.
  std::sort(temps.begin(), temps.end());
  auto at = std::lower_bound(temps.begin(), temps.end(), near);
  // The search goes up to the first gap wider than 0.0003. The midpoint is then more than 0.00015
  // from both sides, while rounding to four decimals moves a value by at most 0.00005. For 30.0010
  // and 30.0020 the result is 30.0015.
  for (; at + 1 != temps.end(); ++at)
    if (*(at + 1) - *at > 0.0003) return (*at + *(at + 1)) / 2;
  // No gap was wide enough; the caller tests for this with isfinite.
  return NAN;
}

TEST(IsothermCommand, AbovePaintsExactlyThePixelsAtOrAboveTheCutoffInEveryUnit) {
  REQUIRE_SAMPLE(path, "sc660_IR_2412.jpg");
  const auto dir = scratch_dir("isotherm_above");
  // About 30 degC in each unit: inside the image's 22.7..35.2 degC.
  for (const auto& [unit, near] : {std::pair{"C", 30.0}, std::pair{"F", 86.0}, std::pair{"K", 303.15}}) {
    SCOPED_TRACE(unit);
    // temps, the cutoff and both renders use one unit, so the test compares numbers without
    // converting any.
    const RunResult temps = run_tool({"temps", path.string(), "--unit", unit});
    ASSERT_EQ(temps.exit_code, 0) << temps.err;
    const std::vector<double> t = csv_values(temps.out);
    ASSERT_EQ(t.size(), 640u * 480u);
    const double cutoff = threshold_between_pixels(t, near);
    ASSERT_TRUE(std::isfinite(cutoff));
    char spec[64];
    std::snprintf(spec, sizeof spec, "above:%.6f:FF0000", cutoff);
    const fs::path plain_png = dir / (std::string(unit) + "_plain.png");
    const fs::path iso_png = dir / (std::string(unit) + "_iso.png");
    ASSERT_EQ(run_tool({"render", path.string(), "-o", plain_png.string(), "--unit", unit}).exit_code, 0);
    const RunResult r =
        run_tool({"render", path.string(), "-o", iso_png.string(), "--unit", unit, "--isotherm", spec});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Picture plain = read_png(plain_png);
    const Picture iso = read_png(iso_png);
    ASSERT_EQ(iso.rgba.size(), plain.rgba.size());
    // The fill as stored (8-bit YCbCr): the colour of the hottest pixel.
    const size_t hottest = std::max_element(t.begin(), t.end()) - t.begin();
    // The hottest pixel lies above the cutoff, so it must be painted. Pixels take four bytes and
    // follow the order of the values in t.
    const uint8_t* fill = iso.rgba.data() + 4 * hottest;
    EXPECT_GE(fill[0], 250);
    EXPECT_LE(fill[1], 5);
    size_t painted = 0, wrong = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      const uint8_t* p = iso.rgba.data() + 4 * i;
      const bool marked = t[i] >= cutoff;
      const bool ok = marked ? std::equal(p, p + 4, fill) : std::equal(p, p + 4, plain.rgba.data() + 4 * i);
      // Errors are counted and checked once after the loop, not reported for each of 307200
      // pixels.
      wrong += !ok;
      painted += marked;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(painted, 1000u);
    EXPECT_LT(painted, t.size() - 1000);
  }
}

TEST(IsothermCommand, ConvertSavesThemInfoListsThemAndRenderShowsThem) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const auto dir = scratch_dir("isotherm_convert");
  // The options are in degC, while info is read in K below. The interval is given with its limits
  // reversed and must be stored that way: 297.65 as min, 297.15 as max. The humidity isotherm
  // names no colour and gets the default.
  const std::vector<std::string> isotherms = {"--isotherm", "humidity:60:80:30",
                                              "--isotherm", "interval:24.5:24:0000ff",
                                              "--isotherm", "insulation:20:-5:70"};
  for (const char* name : {"iso.jpg", "iso.fff"}) {
    SCOPED_TRACE(name);
    const fs::path converted = dir / name;
    std::vector<std::string> args = {"convert", path.string(), "-o", converted.string()};
    args.insert(args.end(), isotherms.begin(), isotherms.end());
    const RunResult c = run_tool(args);
    ASSERT_EQ(c.exit_code, 0) << c.err;

    const RunResult info = run_tool({"info", converted.string(), "--unit", "K"});
    ASSERT_EQ(info.exit_code, 0) << info.err;
    const auto list = json_output(info)["isotherms"];
    ASSERT_EQ(list.size(), 3u) << list;
    const auto& humidity = list[0];
    EXPECT_EQ(humidity["id"], 1);
    EXPECT_EQ(humidity["type"], "humidity");
    EXPECT_EQ(humidity["airHumidity"], 60);
    EXPECT_EQ(humidity["airHumidityAlarmLevel"], 80);
    EXPECT_NEAR(humidity["atmosphericTemperature"].get<double>(), 303.15, 1e-9);
    // Air at 30 degC and 60 % humidity saturates near 21.4 degC, and the same vapour makes 80 %
    // near 25 degC; the tolerance leaves room for different vapour formulas.
    EXPECT_NEAR(humidity["dewPointTemperature"].get<double>(), 294.5, 0.5);
    EXPECT_NEAR(humidity["thresholdTemperature"].get<double>(), 298.5, 0.5);
    const auto& interval = list[1];
    EXPECT_EQ(interval["type"], "interval");
    EXPECT_NEAR(interval["min"].get<double>(), 297.65, 1e-9);
    EXPECT_NEAR(interval["max"].get<double>(), 297.15, 1e-9);
    const auto& insulation = list[2];
    EXPECT_EQ(insulation["id"], 3);
    EXPECT_EQ(insulation["type"], "insulation");
    EXPECT_NEAR(insulation["indoorAirTemperature"].get<double>(), 293.15, 1e-9);
    EXPECT_NEAR(insulation["outdoorAirTemperature"].get<double>(), 268.15, 1e-9);
    EXPECT_EQ(insulation["insulationFactor"], 70);
    // Outdoor temperature plus 70 % of the difference: -5 + 0.70 * 25 = 12.5 degC, which is 285.65
    // K.
    EXPECT_NEAR(insulation["insulationTemperature"].get<double>(), 285.65, 1e-9);
    // Colours pass through 8-bit YCbCr, which holds most RGB colours only to
    // within one step per channel.
    const std::string color = humidity["color"].get<std::string>();
    ASSERT_EQ(color.size(), 7u);
    ASSERT_EQ(color[0], '#');
    const long rgb = std::strtol(color.substr(1).c_str(), nullptr, 16);
    // Shifts bind tighter than &, so the middle line takes the green byte. The expected default
    // colour is 00BFBF.
    EXPECT_NEAR(rgb >> 16, 0x00, 1);
    EXPECT_NEAR(rgb >> 8 & 0xFF, 0xBF, 1);
    EXPECT_NEAR(rgb & 0xFF, 0xBF, 1);

    // The converted file renders with its isotherms as the original does with the options.
    const fs::path from_saved = dir / (std::string(name) + ".png");
    const fs::path from_options = dir / "options.png";
    ASSERT_EQ(run_tool({"render", converted.string(), "-o", from_saved.string()}).exit_code, 0);
    args = {"render", path.string(), "-o", from_options.string()};
    args.insert(args.end(), isotherms.begin(), isotherms.end());
    ASSERT_EQ(run_tool(args).exit_code, 0);
    // Equality is exact, so saving must lose nothing that changes a pixel, be it order, limits or
    // colours.
    EXPECT_EQ(read_png(from_saved).rgba, read_png(from_options).rgba);
  }
  // The source has no isotherms and must still have none after the conversions; an empty list is
  // an array, not null.
  const RunResult none = run_tool({"info", path.string()});
  EXPECT_EQ(json_output(none)["isotherms"], nlohmann::json::array());
}

struct UsageCase {
  std::string spec;
  std::string message_part;
};

class IsothermUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(IsothermUsage, ExitTwoWithTheReason) {
  // a.jpg is not created here. A missing input would end with 1, so exit code 2 also shows that
  // the option is checked first.
  const RunResult r = run_tool({"render", "a.jpg", "-o", "b.png", "--isotherm", GetParam().spec});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find(GetParam().message_part), std::string::npos) << r.err;
}

// The cases cover an unknown type, too few or too many parts, bad numbers and colours, and values
// out of range. Humidity excludes 0 but allows 100, so 101 is the first whole number to fail; -300
// degC lies under -273.15.
INSTANTIATE_TEST_SUITE_P(Cases, IsothermUsage,
                         ::testing::Values(UsageCase{"hot:30", "unknown type 'hot'"},
                                           UsageCase{"above", "expected above:T[:RRGGBB]"},
                                           UsageCase{"interval:1:2:3:4", "expected interval:LO:HI[:RRGGBB]"},
                                           UsageCase{"above:warm", "'warm' is not a number"},
                                           UsageCase{"above:30:red", "colour 'red' is not RRGGBB"},
                                           UsageCase{"below:-300", "below absolute zero"},
                                           UsageCase{"humidity:0:80:20", "must be above 0 and at most 100"},
                                           UsageCase{"humidity:50:101:20", "must be above 0 and at most 100"},
                                           UsageCase{"above:20000", "lies above 10000"},
                                           UsageCase{"insulation:20:-10:1e300", "must be 0 to 100"}));

// A value finite in the unit given may not be once converted.
TEST(IsothermCommand, ValuesAreCheckedAfterTheUnitIsApplied) {
  // 1.7e308 is finite in F. Converted, it is either about 9.4e307 or infinite, depending on
  // whether it is multiplied by 5 before the division by 9; both must give the range message.
  const RunResult r =
      run_tool({"render", "a.jpg", "-o", "b.png", "--unit", "F", "--isotherm", "above:1.7e308"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("lies above 10000"), std::string::npos) << r.err;
}

TEST(IsothermCommand, OnlyRenderAndConvertTakeIt) {
  // The isotherm itself is a valid one, so the refusal can only come from the command it is given
  // to.
  const RunResult r = run_tool({"info", "a.jpg", "--isotherm", "above:30"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("not an option of info"), std::string::npos);
}

}  // namespace
}  // namespace quarn_tool_test
