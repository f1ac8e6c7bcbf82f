// The three commands on real camera files (skipped only without the samples
// folder; a command that fails on a sample fails the test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;

std::vector<std::vector<double>> parse_csv(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<double> row;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(std::strtod(cell.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

double number_after(const std::string& json, const std::string& key) {
  const auto at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return NAN;
  return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

TEST(InfoCommand, DescribesOneFileAsAnObject) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const RunResult r = run_tool({"info", path.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.front(), '{');
  for (const char* key : {"file", "width", "height", "camera", "parameters", "statistics", "text_annotations",
                          "meterlink", "gps", "measurements", "hot_spot", "std_dev"})
    EXPECT_NE(r.out.find("\"" + std::string(key) + "\": "), std::string::npos) << key;
  EXPECT_EQ(number_after(r.out, "width"), 160);
  EXPECT_EQ(number_after(r.out, "height"), 120);
  // Reference temperatures of this sample: min 23.47, mean 24.20, max 25.34 °C.
  EXPECT_NEAR(number_after(r.out, "min"), 23.47, 0.15);
  EXPECT_NEAR(number_after(r.out, "avg"), 24.20, 0.15);
  EXPECT_NEAR(number_after(r.out, "max"), 25.34, 0.15);
  EXPECT_TRUE(std::regex_search(r.out, std::regex(R"("mtype": "spot",\s+"label": "[^"]*",\s+"mid": \d+)")));
  EXPECT_NE(r.out.find("\"position\": [80, 60]"), std::string::npos);
  EXPECT_EQ(r.out.find("\"size\""), std::string::npos) << "absent fields are left out";
}

TEST(InfoCommand, SeveralFilesGiveAnArrayAndABadOneDoesNotStopTheOthers) {
  REQUIRE_SAMPLE(a, "e40_FLIR8565.jpg");
  REQUIRE_SAMPLE(b, "a320_file-20171218-161159.jpg");
  const RunResult r = run_tool({"info", a.string(), "/no/such.jpg", b.string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.front(), '[');
  EXPECT_NE(r.out.find(a.string()), std::string::npos);
  EXPECT_NE(r.out.find(b.string()), std::string::npos);
  EXPECT_EQ(r.err, "quarn-thermal: /no/such.jpg: file not found\n2 done, 1 failed\n");
}

TEST(TempsCommand, OneLinePerRowWithFourDecimalsAndTheChosenUnit) {
  REQUIRE_SAMPLE(path, "a320_file-20171218-161159.jpg");
  const RunResult celsius = run_tool({"temps", path.string()});
  ASSERT_EQ(celsius.exit_code, 0) << celsius.err;
  const auto rows = parse_csv(celsius.out);
  ASSERT_EQ(rows.size(), 240u);
  ASSERT_EQ(rows[0].size(), 320u);
  EXPECT_TRUE(std::regex_search(celsius.out, std::regex(R"(^-?\d+\.\d{4},)")));
  // Reference pixel (0, 0) of this sample: 23.898344 °C.
  EXPECT_NEAR(rows[0][0], 23.898, 0.1);
  const auto kelvin = parse_csv(run_tool({"temps", "--unit", "K", path.string()}).out);
  EXPECT_NEAR(kelvin[10][10], rows[10][10] + 273.15, 0.01);
}

TEST(TempsCommand, ParameterOverridesChangeTheTemperatures) {
  REQUIRE_SAMPLE(path, "a320_file-20171218-161159.jpg");
  const auto plain = parse_csv(run_tool({"temps", path.string()}).out);
  const RunResult r = run_tool({"temps", "--emissivity", "0.5", "--distance", "3", "--humidity", "0.3",
                                "--reflected", "25", path.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto changed = parse_csv(r.out);
  ASSERT_EQ(changed.size(), plain.size());
  EXPECT_GT(std::abs(changed[100][100] - plain[100][100]), 0.5);
}

TEST(TempsCommand, OutputFileAndAMissingFolder) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const auto dir = scratch_dir("temps");
  const RunResult ok = run_tool({"temps", path.string(), "-o", (dir / "t.csv").string()});
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_TRUE(ok.out.empty());
  EXPECT_EQ(parse_csv(read_file(dir / "t.csv")).size(), 120u);
  const RunResult bad = run_tool({"temps", path.string(), "-o", (dir / "missing" / "t.csv").string()});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ConvertCommand, FormatFollowsTheExtensionUnlessGiven) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const auto dir = scratch_dir("convert");
  const auto fff = dir / "OUT.FFF";
  const RunResult r = run_tool({"convert", path.string(), "-o", fff.string(), "--palette", "rainbow"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(read_file(fff).substr(0, 4), std::string("FFF\0", 4));
  const auto jpeg = dir / "out.jpg";
  ASSERT_EQ(run_tool({"convert", path.string(), "-o", jpeg.string()}).exit_code, 0);
  EXPECT_EQ(read_file(jpeg).substr(0, 2), "\xFF\xD8");
  const auto forced = dir / "forced";
  ASSERT_EQ(run_tool({"convert", path.string(), "-o", forced.string(), "--format", "jpeg"}).exit_code, 0);
  EXPECT_EQ(read_file(forced).substr(0, 2), "\xFF\xD8");
  // The saved file opens again with the same size.
  const RunResult again = run_tool({"info", fff.string()});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_NE(again.out.find("\"width\": 160"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos);
}

TEST(ConvertCommand, FailedSaveExitsOneAndLeavesNoFile) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const auto dir = scratch_dir("convert_fail");
  const auto target = dir / "no_folder" / "x.jpg";
  const RunResult r = run_tool({"convert", path.string(), "-o", target.string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err.rfind("quarn-thermal: " + target.string() + ": ", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists(dir / "no_folder"));
}

}  // namespace
}  // namespace quarn_tool_test
