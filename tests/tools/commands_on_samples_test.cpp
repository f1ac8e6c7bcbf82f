// The three commands on real camera files (skipped only without the samples
// folder; a command that fails on a sample fails the test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "csv_reading.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;

TEST(InfoCommand, DescribesOneFileAsAnObject) {
  // Declares path for the sample, or skips the test when the samples folder is absent.
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const RunResult r = run_tool({"info", path.string()});
  // Fatal, because parsing the output of a failed run would throw and hide the error text.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The ordered variant keeps keys as they appear in the output; the plain json type would sort
  // them and make the order check below meaningless.
  const auto info = nlohmann::ordered_json::parse(r.out);
  ASSERT_TRUE(info.is_object());
  std::vector<std::string> keys;
  for (const auto& [key, value] : info.items()) keys.push_back(key);
  // Compares names and order together, so adding, removing or moving a top-level key needs a
  // change here.
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "width", "height", "date_taken", "camera", "parameters",
                                            "statistics", "palette", "span", "text_annotations", "meterlink",
                                            "gps", "measurements", "isotherms", "warnings"}));
  EXPECT_EQ(info["file"], path.string());
  EXPECT_EQ(info["width"], 160);
  EXPECT_EQ(info["height"], 120);
  const auto& statistics = info["statistics"];
  // Reference temperatures of this sample: min 23.47, mean 24.20, max 25.34 °C.
  EXPECT_NEAR(statistics["min"].get<double>(), 23.47, 0.15);
  EXPECT_NEAR(statistics["avg"].get<double>(), 24.20, 0.15);
  EXPECT_NEAR(statistics["max"].get<double>(), 25.34, 0.15);
  EXPECT_GT(statistics["std_dev"].get<double>(), 0.0);
  // Two numbers, a position in the image and not a temperature.
  EXPECT_EQ(statistics["hot_spot"].size(), 2u);
  for (const char* key :
       {"model", "serial", "lens", "filter", "firmware", "range_min", "range_max", "fov", "focal_length"})
    EXPECT_TRUE(info["camera"].contains(key)) << key;
  for (const char* key : {"distance", "emissivity", "reflected_temp", "humidity", "atmospheric_temp",
                          "atmospheric_transmission", "ext_optics_temp", "ext_optics_transmission"})
    EXPECT_TRUE(info["parameters"][key].is_number()) << key;
  // at() throws on an empty array, so a sample without measurements fails the test instead of
  // reading past the end.
  const auto& spot = info["measurements"].at(0);
  EXPECT_EQ(spot["mtype"], "spot");
  EXPECT_TRUE(spot["label"].is_string());
  EXPECT_TRUE(spot["mid"].is_number_integer());
  // The centre of the 160 by 120 image.
  EXPECT_EQ(spot["position"], nlohmann::json::array({80, 60}));
  EXPECT_FALSE(spot.contains("size")) << "absent fields are left out";
  // Positions and sizes stay on one line.
  EXPECT_NE(r.out.find("\"position\": [80, 60]"), std::string::npos);
}

TEST(InfoCommand, SeveralFilesGiveAnArrayAndABadOneDoesNotStopTheOthers) {
  REQUIRE_SAMPLE(a, "e40_FLIR8565.jpg");
  REQUIRE_SAMPLE(b, "a320_file-20171218-161159.jpg");
  // The bad file stands between two good ones, to show that work continues after a failure.
  const RunResult r = run_tool({"info", a.string(), "/no/such.jpg", b.string()});
  // One failure is enough for exit code 1, even though two files succeeded.
  EXPECT_EQ(r.exit_code, 1);
  const auto infos = json_output(r);
  ASSERT_TRUE(infos.is_array());
  // The failed file leaves no placeholder, so array positions do not match argument positions: b
  // is the third argument but entry 1.
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0]["file"], a.string());
  EXPECT_EQ(infos[1]["file"], b.string());
  // With several files a summary follows the error lines, and it goes to standard error so that
  // standard output stays valid JSON.
  EXPECT_EQ(r.err, "quarn-thermal: /no/such.jpg: file not found\n2 done, 1 failed\n");
}

TEST(TempsCommand, OneLinePerRowWithFourDecimalsAndTheChosenUnit) {
  REQUIRE_SAMPLE(path, "a320_file-20171218-161159.jpg");
  const RunResult celsius = run_tool({"temps", path.string()});
  ASSERT_EQ(celsius.exit_code, 0) << celsius.err;
  const auto rows = parse_csv(celsius.out);
  // Rows are image lines and columns are pixels: 240 by 320. Both checks are fatal because fixed
  // cells are read below.
  ASSERT_EQ(rows.size(), 240u);
  ASSERT_EQ(rows[0].size(), 320u);
  // Tests the text itself, since parsed numbers no longer show how many decimals were written.
  EXPECT_TRUE(std::regex_search(celsius.out, std::regex(R"(^-?\d+\.\d{4},)")));
  // Reference pixel (0, 0) of this sample: 23.898344 °C.
  EXPECT_NEAR(rows[0][0], 23.898, 0.1);
  const auto kelvin = parse_csv(run_tool({"temps", "--unit", "K", path.string()}).out);
  // Each value is rounded to four decimals, so the two runs can differ slightly from an exact
  // 273.15; 0.01 leaves ample room.
  EXPECT_NEAR(kelvin[10][10], rows[10][10] + 273.15, 0.01);
}

TEST(TempsCommand, ParameterOverridesChangeTheTemperatures) {
  REQUIRE_SAMPLE(path, "a320_file-20171218-161159.jpg");
  const auto plain = parse_csv(run_tool({"temps", path.string()}).out);
  // Humidity is given as a fraction, 0.3 for 30 percent.
  const RunResult r = run_tool({"temps", "--emissivity", "0.5", "--distance", "3", "--humidity", "0.3",
                                "--reflected", "25", path.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto changed = parse_csv(r.out);
  ASSERT_EQ(changed.size(), plain.size());
  // Shows only that the overrides reach the calculation; it does not check that the new
  // temperature is correct.
  EXPECT_GT(std::abs(changed[100][100] - plain[100][100]), 0.5);
}

TEST(TempsCommand, OutputFileAndAMissingFolder) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const auto dir = scratch_dir("temps");
  const RunResult ok = run_tool({"temps", path.string(), "-o", (dir / "t.csv").string()});
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  // With -o the table goes to the file alone.
  EXPECT_TRUE(ok.out.empty());
  EXPECT_EQ(parse_csv(read_file(dir / "t.csv")).size(), 120u);
  // A missing output folder is an error and is not created, so a mistyped path leaves nothing
  // behind.
  const RunResult bad = run_tool({"temps", path.string(), "-o", (dir / "missing" / "t.csv").string()});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ConvertCommand, FormatFollowsTheExtensionUnlessGiven) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const auto dir = scratch_dir("convert");
  // Upper case on purpose: the extension must select the format regardless of case.
  const auto fff = dir / "OUT.FFF";
  const RunResult r = run_tool({"convert", path.string(), "-o", fff.string(), "--palette", "rainbow"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The length of 4 keeps the zero byte in the expected text; the literal alone would compare only
  // "FFF".
  EXPECT_EQ(read_file(fff).substr(0, 4), std::string("FFF\0", 4));
  const auto jpeg = dir / "out.jpg";
  ASSERT_EQ(run_tool({"convert", path.string(), "-o", jpeg.string()}).exit_code, 0);
  EXPECT_EQ(read_file(jpeg).substr(0, 2), "\xFF\xD8");
  // There is no extension to go by, so --format alone decides.
  const auto forced = dir / "forced";
  ASSERT_EQ(run_tool({"convert", path.string(), "-o", forced.string(), "--format", "jpeg"}).exit_code, 0);
  EXPECT_EQ(read_file(forced).substr(0, 2), "\xFF\xD8");
  // The saved file opens again with the same size.
  const RunResult again = run_tool({"info", fff.string()});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(json_output(again)["width"], 160);
  // No .partial file may remain in the folder after the successful saves.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos);
}

TEST(ConvertCommand, FailedSaveExitsOneAndLeavesNoFile) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const auto dir = scratch_dir("convert_fail");
  // The parent folder does not exist, so the input can be read but the save must fail.
  const auto target = dir / "no_folder" / "x.jpg";
  const RunResult r = run_tool({"convert", path.string(), "-o", target.string()});
  EXPECT_EQ(r.exit_code, 1);
  // The message names the output path, not the input, because the output is what failed.
  EXPECT_EQ(r.err.rfind("quarn-thermal: " + target.string() + ": ", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists(dir / "no_folder"));
}

}  // namespace
}  // namespace quarn_tool_test
