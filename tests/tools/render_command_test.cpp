// The render command: its names and options, and the pictures it writes.
#include <gtest/gtest.h>

#include <fstream>

#include "flir_sdk/option_names.h"
#include "png_reading.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;
using flir_sdk::ColorDistributionMode;
using flir_sdk::FusionMode;
using flir_sdk::PalettePreset;

// Case, spaces, underscores and the slash make no difference to a palette name, so "Rain HC",
// "rainhc" and "RAIN_HC" are one preset. "Double Rainbow" leads to DOUBLE_RAINBOW2 although it
// lacks the digit.
TEST(RenderNames, FileViewerAndEnumeratorSpellingsAllMatch) {
  const std::vector<std::pair<std::string, PalettePreset>> palettes = {
      {"iron", PalettePreset::IRON},
      {"IRON", PalettePreset::IRON},
      {"Rain HC", PalettePreset::RAIN_HC},
      {"rainhc", PalettePreset::RAIN_HC},
      {"RAIN_HC", PalettePreset::RAIN_HC},
      {"White Hot", PalettePreset::WHITEHOT},
      {"blackhot", PalettePreset::BLACKHOT},
      {"B/W", PalettePreset::BW},
      {"Double Rainbow", PalettePreset::DOUBLE_RAINBOW2},
      {"doublerainbow2", PalettePreset::DOUBLE_RAINBOW2},
      {"Color Wheel Red Hot", PalettePreset::COLOR_WHEEL_REDHOT},
      {"colorwheel_redhot", PalettePreset::COLOR_WHEEL_REDHOT},
      {"Color Wheel 6", PalettePreset::COLOR_WHEEL_6},
  };
  for (const auto& [name, preset] : palettes) EXPECT_EQ(flir_sdk::palette_from_name(name), preset) << name;
  // A name must match as a whole: "rain" is only the start of one and "iron2" has a character too
  // many. Empty and blank names give no preset rather than a default.
  for (const char* unknown : {"", " ", "sepia", "rain", "iron2"})
    EXPECT_FALSE(flir_sdk::palette_from_name(unknown)) << unknown;

  EXPECT_EQ(flir_sdk::distribution_from_name("Plateau-Histogram-EQ"),
            ColorDistributionMode::PLATEAU_HISTOGRAM_EQ);
  EXPECT_EQ(flir_sdk::distribution_from_name("dde"), ColorDistributionMode::DDE);
  EXPECT_EQ(flir_sdk::render_mode_from_name("PIP"), FusionMode::PICTURE_IN_PICTURE);
  EXPECT_EQ(flir_sdk::render_mode_from_name("thermal_only"), FusionMode::THERMAL_ONLY);
  // Not every plausible mode name is accepted; this one yields an empty result.
  EXPECT_FALSE(flir_sdk::render_mode_from_name("thermal_fusion"));
}

// A full command line and a part of the message it must be refused with.
struct UsageCase {
  std::vector<std::string> args;
  std::string message_part;
};

class RenderUsage : public ::testing::TestWithParam<UsageCase> {};

// Nothing here creates the named input files. A missing input ends with exit code 1, so 2 shows
// that the command line was refused before a file was opened.
TEST_P(RenderUsage, ExitTwoWithTheReason) {
  const RunResult r = run_tool(GetParam().args);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find(GetParam().message_part), std::string::npos) << r.err;
}

// In the --span=10 case the attached value counts as one and the 30 after it is not taken as the
// second. In the --auto-span case -5 has to be read as a number and not as an option, or the
// message would be a different one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderUsage,
    ::testing::Values(
        UsageCase{{"render", "a.jpg"}, "render needs -o OUT"},
        UsageCase{{"render", "a.jpg", "-o", "b.png", "--span", "10"}, "--span needs two values"},
        UsageCase{{"render", "a.jpg", "-o", "b.png", "--span=10", "30"}, "--span needs two values"},
        UsageCase{{"render", "a.jpg", "-o", "b.png", "--span", "30", "10"}, "--span expects LO below HI"},
        UsageCase{{"render", "a.jpg", "-o", "b.png", "--span", "ten", "30"}, "--span expects a number"},
        UsageCase{{"render", "a.jpg", "-o", "b.png", "--span", "-5", "30", "--auto-span"},
                  "exclude each other"},
        UsageCase{{"render", "a.jpg", "-o", "b.png", "--palette", "sepia"},
                  "unknown palette 'sepia' (one of: arctic, blackhot, bw,"},
        UsageCase{{"render", "a.jpg", "-o", "b.png", "--mode", "xray"},
                  "(one of: thermal, visual, pip, msx, blending)"},
        UsageCase{{"render", "a.jpg", "-o", "b.png", "--distribution", "flat"},
                  "unknown distribution 'flat'"},
        UsageCase{{"temps", "a.jpg", "--mode", "msx"}, "not an option of temps"},
        UsageCase{{"render", "a.jpg", "b.jpg", "-o", "c.png"}, "needs -o FOLDER"}));

// The whole of standard error is compared, so an extra line or warning would fail the test as
// well.
TEST(RenderCommand, MissingInputExitsOne) {
  const auto dir = scratch_dir("render_missing");
  const RunResult r = run_tool({"render", "/no/such.jpg", "-o", (dir / "x.png").string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "quarn-thermal: /no/such.jpg: file not found\n");
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// Compares sizes before bytes, since 2 x 8 and 4 x 4 pictures have equally many. Two unreadable
// files also compare equal, both being empty.
bool same_pixels(const Picture& a, const Picture& b) {
  return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

TEST(RenderCommand, WithoutOptionsTheStoredLookAtTheThermalSize) {
  REQUIRE_SAMPLE(path, "sc660_IR_2412.jpg");
  const auto dir = scratch_dir("render_default");
  const RunResult r = run_tool({"render", path.string(), "-o", (dir / "plain.png").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The picture goes to the file named by -o, and nothing else is printed.
  EXPECT_TRUE(r.out.empty());
  const Picture plain = read_png(dir / "plain.png");
  ASSERT_EQ(plain.width, 640u);
  ASSERT_EQ(plain.height, 480u);
  // The size was asserted first because pixel() does no bounds check. Byte 3 of a pixel is its
  // alpha, and 255 is opaque.
  EXPECT_EQ(plain.pixel(100, 100)[3], 255);
  ASSERT_EQ(run_tool({"render", path.string(), "-o", (dir / "kelvin.png").string(), "--unit", "K"}).exit_code,
            0);
  EXPECT_TRUE(same_pixels(plain, read_png(dir / "kelvin.png"))) << "the unit alone changes nothing";
}

// The first three names are spellings of one palette. The fourth is another palette, which shows
// that the option has an effect at all and that the equal pictures are not just the stored look.
TEST(RenderCommand, PaletteSpellingsGiveOnePicture) {
  REQUIRE_SAMPLE(path, "a320_file-20171218-161159.jpg");
  const auto dir = scratch_dir("render_palette");
  std::vector<Picture> pictures;
  for (const char* name : {"rainhc", "Rain HC", "RAIN_HC", "whitehot"}) {
    // The number of pictures so far names the file, so 0.png to 3.png match the indexes used
    // below.
    const fs::path out = dir / (std::to_string(pictures.size()) + ".png");
    const RunResult r = run_tool({"render", path.string(), "-o", out.string(), "--palette", name});
    ASSERT_EQ(r.exit_code, 0) << name << ": " << r.err;
    pictures.push_back(read_png(out));
  }
  EXPECT_TRUE(same_pixels(pictures[0], pictures[1]));
  EXPECT_TRUE(same_pixels(pictures[0], pictures[2]));
  EXPECT_FALSE(same_pixels(pictures[0], pictures[3]));
  // White Hot is grey.
  const uint8_t* p = pictures[3].pixel(160, 120);
  // The first three bytes are red, green and blue; equal values mean grey.
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
}

// The three spans are the same temperatures: 25 °C is 77 °F and 298.15 K, and 33 °C is 91.4 °F and
// 306.15 K. A span converted wrongly, or not at all, would shift the colours.
TEST(RenderCommand, SpanEndsInTheChosenUnitGiveOnePicture) {
  REQUIRE_SAMPLE(path, "sc660_IR_2412.jpg");
  const auto dir = scratch_dir("render_span");
  const std::vector<std::vector<std::string>> spans = {{"--span", "25", "33"},
                                                       {"--unit", "F", "--span", "77", "91.4"},
                                                       {"--unit", "K", "--span", "298.15", "306.15"}};
  std::vector<Picture> pictures;
  for (const auto& options : spans) {
    const fs::path out = dir / (std::to_string(pictures.size()) + ".png");
    std::vector<std::string> args = {"render", path.string(), "-o", out.string(), "--palette", "whitehot"};
    args.insert(args.end(), options.begin(), options.end());
    const RunResult r = run_tool(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    pictures.push_back(read_png(out));
  }
  EXPECT_TRUE(same_pixels(pictures[0], pictures[1]));
  EXPECT_TRUE(same_pixels(pictures[0], pictures[2]));
  // Image minimum 22.7 °C, maximum 35.2 °C: both ends reach past the span.
  size_t black = 0, white = 0;
  // Steps four bytes at a time and looks at red alone, which is enough in a grey palette. Pixels
  // below 25 °C should come out as 0 and those above 33 °C as 255, and each comparison adds 1 or 0
  // to its count.
  for (size_t i = 0; i < pictures[0].rgba.size(); i += 4) {
    black += pictures[0].rgba[i] == 0;
    white += pictures[0].rgba[i] == 255;
  }
  EXPECT_GT(black, 0u);
  EXPECT_GT(white, 0u);
  const fs::path automatic = dir / "auto.png";
  // Also shows that the distribution is accepted under its spelling with underscores. Only the
  // width is checked, as proof that a picture was written.
  ASSERT_EQ(run_tool({"render", path.string(), "-o", automatic.string(), "--auto-span", "--distribution",
                      "histogram_equalization"})
                .exit_code,
            0);
  EXPECT_EQ(read_png(automatic).width, 640u);
}

// The refusal has exit code 1 and not 2: the command line is valid, but this file lacks what the
// mode needs. No output file may be left behind in that case.
TEST(RenderCommand, FusionModesNeedTheVisualPhoto) {
  REQUIRE_SAMPLE(with_photo, "e40_FLIR8565.jpg");
  REQUIRE_SAMPLE(without_photo, "a320_file-20171218-161159.jpg");
  const auto dir = scratch_dir("render_mode");
  const RunResult refused =
      run_tool({"render", without_photo.string(), "-o", (dir / "a.png").string(), "--mode", "msx"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("no visual photo, which --mode msx needs"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir / "a.png"));
  // The mode is given in capitals here and in small letters above, and both are understood.
  const RunResult msx =
      run_tool({"render", with_photo.string(), "-o", (dir / "e.png").string(), "--mode", "MSX"});
  ASSERT_EQ(msx.exit_code, 0) << msx.err;
  EXPECT_GT(read_png(dir / "e.png").width, 160u) << "a fused picture has the photo's resolution";
}

// The two failures have different codes. Naming the input as the output is refused as wrong usage,
// with 2, while a missing folder is a failure to write, with 1.
TEST(RenderCommand, NeverWritesOverTheInputOrIntoAMissingFolder) {
  REQUIRE_SAMPLE(path, "a320_file-20171218-161159.jpg");
  const auto dir = scratch_dir("render_safety");
  const fs::path copy = dir / "input.jpg";
  fs::copy_file(path, copy);
  const std::string before = read_file(copy);
  const RunResult over = run_tool({"render", copy.string(), "-o", copy.string()});
  EXPECT_EQ(over.exit_code, 2);
  EXPECT_NE(over.err.find("refusing to write over an input file"), std::string::npos) << over.err;
  // The message alone would not prove that the input survived, so its bytes are compared too.
  EXPECT_EQ(read_file(copy), before);
  const fs::path nowhere = dir / "missing" / "out.png";
  const RunResult missing = run_tool({"render", copy.string(), "-o", nowhere.string()});
  EXPECT_EQ(missing.exit_code, 1);
  // Finding the text at position 0 means that standard error begins with the program's name and
  // the output path. The reason after the colon is left open.
  EXPECT_EQ(missing.err.rfind("quarn-thermal: " + nowhere.string() + ": ", 0), 0u) << missing.err;
  EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
}  // namespace quarn_tool_test
