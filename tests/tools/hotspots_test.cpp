// hotspots: the survey file of several images, parsed as GeoJSON, and the
// choice of separated hot spots.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "csv_reading.h"
#include "hot_spots.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;
using quarn_tool::HotSpot;

// Each property of the survey is checked against a second source: info for statistics, date and
// parameters, temps for the area. The missing file comes last on the command line, so the three
// good images keep indexes 0 to 2.
TEST(SurveyHotspots, OneFeatureCollectionWithAPointPerImageAtItsPosition) {
  REQUIRE_SAMPLE(drone, "xt2_DJI_XT2.jpg");
  REQUIRE_SAMPLE(phone, "flirone_flir_example.jpg");
  REQUIRE_SAMPLE(lab, "sc660_IR_2412.jpg");
  const fs::path out = scratch_dir("hotspots") / "spots.geojson";
  const RunResult r = run_tool({"hotspots", drone.string(), phone.string(), lab.string(), "/no/such.jpg",
                                "--above", "30", "--jobs", "2", "-o", out.string()});
  EXPECT_EQ(r.exit_code, 1) << "a missing file fails the run, not the others";
  EXPECT_EQ(r.err, "quarn-thermal: /no/such.jpg: file not found\n3 done, 1 failed\n");
  const auto survey = nlohmann::json::parse(read_file(out));
  EXPECT_EQ(survey["type"], "FeatureCollection");
  const auto& features = survey["features"];
  ASSERT_EQ(features.size(), 3u);
  // file is a reference, so the sample paths must outlive this array. The lab image has no
  // position; its zeros are fillers that are not compared.
  const struct {
    const fs::path& file;
    bool has_position;
    double longitude, latitude;  // ExifTool's reading of the file's GPS
  } expected[] = {{drone, true, 76.377786, 9.972158}, {phone, true, 8.418367, 49.0107}, {lab, false, 0, 0}};
  // Features are matched by index, so their order must follow the command line even when two jobs
  // finish out of turn.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].file.string());
    const auto& feature = features[i];
    EXPECT_EQ(feature["type"], "Feature");
    if (expected[i].has_position) {
      EXPECT_EQ(feature["geometry"]["type"], "Point");
      const auto& position = feature["geometry"]["coordinates"];
      ASSERT_EQ(position.size(), 2u);
      EXPECT_NEAR(position[0].get<double>(), expected[i].longitude, 1e-6) << "longitude first";
      EXPECT_NEAR(position[1].get<double>(), expected[i].latitude, 1e-6);
    } else {
      // An image without a position still gets its feature, with a null geometry, so it is not
      // dropped from the survey.
      EXPECT_TRUE(feature["geometry"].is_null());
    }
    const auto& p = feature["properties"];
    EXPECT_EQ(p["file"], expected[i].file.string());
    const auto info = json_output(run_tool({"info", expected[i].file.string()}));
    EXPECT_EQ(p["date"], info["date_taken"]);
    EXPECT_EQ(p["max"], info["statistics"]["max"]);
    EXPECT_EQ(p["min"], info["statistics"]["min"]);
    EXPECT_EQ(p["mean"], info["statistics"]["avg"]);
    EXPECT_EQ(p["hot_spot"], info["statistics"]["hot_spot"]);
    EXPECT_EQ(p["hot_spot_temperature"], info["statistics"]["max"]);
    EXPECT_EQ(p["parameters"], info["parameters"]);
    EXPECT_EQ(p["above"], 30);
    // The area above 30 °C, counted from the temperatures temps gives.
    size_t above = 0, pixels = 0;
    for (const auto& row : parse_csv(run_tool({"temps", expected[i].file.string()}).out))
      for (const double t : row) {
        ++pixels;
        // The comparison is strict: a pixel at exactly 30.0 is not counted. A NaN pixel fails it
        // too, yet still counts in pixels and so lowers the share.
        above += t > 30.0;
      }
    EXPECT_EQ(p["area_above_pixels"], above);
    // The share is a fraction from 0 to 1; without the cast the integer division would give 0 for
    // any partial area.
    EXPECT_DOUBLE_EQ(p["area_above_share"].get<double>(), static_cast<double>(above) / pixels);
  }
}

TEST(SurveyHotspots, TopSpotsAreTheHottestLocalMaximaAtLeastATwentiethOfTheWidthApart) {
  REQUIRE_SAMPLE(stove, "c5_FLIR0356.jpg");
  const fs::path out = scratch_dir("hotspots_top") / "spots.csv";
  const RunResult r = run_tool({"hotspots", stove.string(), "--top", "4", "-o", out.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string csv = read_file(out);
  const std::string header = csv.substr(0, csv.find('\n'));
  EXPECT_NE(header.find(",spot4_x,spot4_y,spot4_temperature,"), std::string::npos) << header;
  const std::vector<std::vector<double>> temps = parse_csv(run_tool({"temps", stove.string()}).out);
  const std::vector<double> row = parse_csv(csv).at(1);
  // A name's place in the header is its index in row. Both are split at every comma, so this holds
  // only while no cell contains one.
  const auto column = [&](const std::string& name) {
    std::istringstream names(header);
    std::string cell;
    for (size_t i = 0; std::getline(names, cell, ','); ++i)
      if (cell == name) return row.at(i);
    ADD_FAILURE() << "no column " << name;
    return 0.0;
  };
  const int width = static_cast<int>(column("width"));
  std::vector<HotSpot> spots;
  for (int k = 1; k <= 4; ++k) {
    const std::string n = "spot" + std::to_string(k);
    spots.push_back({static_cast<int32_t>(column(n + "_x")), static_cast<int32_t>(column(n + "_y")),
                     column(n + "_temperature")});
  }
  EXPECT_EQ(spots[0].x, column("hot_spot_x"));
  EXPECT_EQ(spots[0].y, column("hot_spot_y"));
  for (size_t a = 0; a < spots.size(); ++a) {
    EXPECT_NEAR(spots[a].temperature, temps[spots[a].y][spots[a].x], 1e-4);
    if (a > 0) EXPECT_LE(spots[a].temperature, spots[a - 1].temperature);
    // The eight neighbours and the pixel itself are compared; those outside the image are skipped,
    // so a spot may lie on an edge.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int y = spots[a].y + dy, x = spots[a].x + dx;
        if (y >= 0 && y < static_cast<int>(temps.size()) && x >= 0 && x < width)
          EXPECT_LE(temps[y][x], spots[a].temperature + 1e-4) << "a local maximum";
      }
    // Each pair is measured once, in a straight line. For an image 160 pixels wide the least
    // distance would be 8 pixels.
    for (size_t b = 0; b < a; ++b)
      EXPECT_GE(std::hypot(spots[a].x - spots[b].x, spots[a].y - spots[b].y), 0.05 * width);
  }
}

// 100 x 20 pixels falling gently from the top left corner, its one local
// maximum, with the peaks given; spots must lie 5 pixels apart.
flir_sdk::TemperatureMatrix field_with(const std::vector<HotSpot>& peaks) {
  std::vector<double> values(100 * 20);
  // Values go from 20.0 at (0, 0) to 18.82 at (99, 19). Each other pixel has a hotter neighbour to
  // the left or above, so only the corner is a local maximum until the peaks are set.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) values[y * 100 + x] = 20.0 - 0.01 * (x + y);
  for (const HotSpot& peak : peaks) values[peak.y * 100 + peak.x] = peak.temperature;
  return flir_sdk::TemperatureMatrix(20, 100, std::move(values));
}

TEST(SurveyHotspots, NearerSpotsGiveWayToHotterOnesAndNoTemperatureNeverCounts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto field = field_with({{10, 10, 50.0},
                                 {13, 10, 49.0},  // 3 pixels from the hottest
                                 {30, 10, 48.0},
                                 {33, 14, 47.9},  // exactly 5 away from the last: kept
                                 {60, 5, 47.0},
                                 {61, 5, nan},  // beside a spot: no temperature, no neighbour
                                 {90, 2, 44.0},
                                 {91, 2, 44.0}});  // a plateau: its first pixel in row order
  // Asked for nine, the search returns six: (13, 10) is too near to (10, 10), (91, 2) belongs to
  // the plateau, and the corner at 20.0 comes last. With the limit 47.5 the spots at 47.0 and
  // below drop out as well.
  const struct {
    size_t count;
    std::optional<double> above;
    std::vector<std::pair<int32_t, int32_t>> expected;
  } cases[] = {
      {1, {}, {{10, 10}}},
      {4, {}, {{10, 10}, {30, 10}, {33, 14}, {60, 5}}},
      {9, {}, {{10, 10}, {30, 10}, {33, 14}, {60, 5}, {90, 2}, {0, 0}}},
      {9, 47.5, {{10, 10}, {30, 10}, {33, 14}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int32_t, int32_t>> found;
    for (const HotSpot& spot : quarn_tool::hottest_spots(field, c.count, 5.0, c.above))
      found.emplace_back(spot.x, spot.y);
    EXPECT_EQ(found, c.expected) << c.count;
  }
  // Pixels are counted without regard to distance: 50.0, 49.0, 48.0 and 47.9 make four, though
  // only three of them are spots.
  EXPECT_EQ(quarn_tool::pixels_above(field, 47.5), 4u);
}

}  // namespace
}  // namespace quarn_tool_test
