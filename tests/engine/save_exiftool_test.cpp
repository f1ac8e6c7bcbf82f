// A common metadata tool must still read what we save: the changed
// emissivity, the camera's Planck constants and the same raw thermal image;
// and the frames of a recording we write.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "atlas_c_sdk.h"
#include "engine_sample_support.h"

namespace fs = std::filesystem;
using namespace quarn::test;

namespace {

// The shell's command -v prints where a tool was found and prints nothing for a missing one, so
// empty output means the tests below have to be skipped.
bool have_exiftool() {
  return !run_command("command -v exiftool").empty();
}

// Single quotes make the shell take spaces and special characters in a path literally. The path
// itself must not contain a single quote, which would end the quoting.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Three -s options print bare values, one per line, and -n leaves numbers unformatted. Emissivity
// is asked for first because the tests split the result at its first newline: the edited value
// before it, the constants that must not change after it.
std::string tags(const fs::path& file) {
  return run_command("exiftool -s -s -s -n -Emissivity -PlanckR1 -PlanckB -PlanckF -PlanckO -PlanckR2 " +
                     quoted(file));
}

}  // namespace

TEST(SaveExiftool, ReadsEmissivityPlanckConstantsAndRawImageOfSavedFiles) {
  QUARN_REQUIRE_SAMPLES();
  if (!have_exiftool()) GTEST_SKIP() << "tool not installed: exiftool (libimage-exiftool-perl)";
  fs::path dir =
      fs::path(std::getenv("QUARN_TEST_TMP") ? std::getenv("QUARN_TEST_TMP") : "/tmp") / "exiftool_check";
  fs::create_directories(dir);
  for (std::string name : {"sc660_IR_2412.jpg", "t640_FLIR_T640.jpg", "e54_FLIR0002_jpegls.jpg"}) {
    SCOPED_TRACE(name);
    fs::path source = samples_dir() / name;
    auto image = open_file(source);
    ASSERT_NE(image, nullptr);
    // This changes only the opened image, so reading the source file afterwards still gives the
    // camera's own values to compare with.
    ACS_ThermalParameters_setObjectEmissivity(ACS_ThermalImage_getThermalParameters(image.get()), 0.80);
    std::string original_tags = tags(source);
    std::string original_raw = run_command("exiftool -b -RawThermalImage " + quoted(source));
    // Two empty outputs would compare equal further down, so a source without extractable raw data
    // has to stop the test here.
    ASSERT_FALSE(original_raw.empty());
    // Planck constants follow the emissivity line in the tag order asked for.
    std::string planck = original_tags.substr(original_tags.find('\n') + 1);

    for (auto [format, ext] :
         {std::pair{ACS_FILE_FORMAT_JPEG, ".jpg"}, std::pair{ACS_FILE_FORMAT_FFF, ".fff"}}) {
      // The extension is added to the full sample name, as in t640_FLIR_T640.jpg.fff, so the two
      // formats of a sample never share an output file.
      fs::path saved = dir / (name + ext);
      ACS_ThermalImage_saveAs(image.get(), saved.c_str(), format);
      ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
      std::string saved_tags = tags(saved);
      // The file holds emissivity as a 32-bit float. The nearest one to 0.80 prints as
      // 0.800000011920929, so the text can be compared exactly.
      EXPECT_EQ(saved_tags.substr(0, saved_tags.find('\n')), "0.800000011920929") << ext;
      EXPECT_EQ(saved_tags.substr(saved_tags.find('\n') + 1), planck) << ext;
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary images into
      // the test log.
      EXPECT_TRUE(run_command("exiftool -b -RawThermalImage " + quoted(saved)) == original_raw) << ext;
    }
  }
}

TEST(SaveExiftool, ReadsTheFramesOfARecording) {
  QUARN_REQUIRE_SAMPLES();
  if (!have_exiftool()) GTEST_SKIP() << "tool not installed: exiftool (libimage-exiftool-perl)";
  fs::path dir =
      fs::path(std::getenv("QUARN_TEST_TMP") ? std::getenv("QUARN_TEST_TMP") : "/tmp") / "exiftool_check";
  fs::create_directories(dir);
  ACS_ThermalSequencePlayer* player =
      ACS_ThermalSequencePlayer_alloc((samples_dir() / "sc660_SampleSEQ.seq").c_str());
  ASSERT_NE(player, nullptr);
  // The same source frames are recorded twice, uncompressed and then compressed, and both files
  // have to give the tool the same answers as the source.
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const fs::path out = dir / (compress ? "recorded.csq" : "recorded.seq");
    ACS_ThermalSequenceRecorder* recorder = ACS_ThermalSequenceRecorder_alloc();
    ACS_ThermalSequenceRecorder_Settings_setEnableCompression(recorder, compress);
    ACS_ThermalSequenceRecorder_start(recorder, out.c_str());
    // The player decodes every frame into one shared image, so a frame has to be added before the
    // next is fetched.
    for (size_t i = 0; i < ACS_ThermalSequencePlayer_frameCount(player); ++i)
      ACS_ThermalSequenceRecorder_addImage(recorder, ACS_ThermalSequencePlayer_getFrame(player, i));
    ACS_ThermalSequenceRecorder_stop(recorder);
    ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    ACS_ThermalSequenceRecorder_free(recorder);
    // The expected text comes from running the same query on the source recording, so image size
    // and Planck constant need no numbers written here.
    EXPECT_EQ(run_command("exiftool -s -s -s -n -RawThermalImageWidth -RawThermalImageHeight -PlanckR1 " +
                          quoted(out)),
              run_command("exiftool -s -s -s -n -RawThermalImageWidth -RawThermalImageHeight -PlanckR1 " +
                          quoted(samples_dir() / "sc660_SampleSEQ.seq")));
  }
  ACS_ThermalSequencePlayer_free(player);
}
