// Over the real engine: an opened file is read once, whatever is asked of
// the image afterwards; reference values come back in every unit; an
// installed program never prefers the build tree's engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine_samples.h"
#include "flir_sdk/image_file.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

namespace fs = std::filesystem;

TEST(ReadOnce, ASidePanelRefreshReadsNothingMore) {
  REQUIRE_SAMPLE_AND_ENGINE(path, "e54_FLIR0001.jpg");
  // Declared before the reader and the image, so it outlives the lambda that appends to it.
  std::vector<std::string> reads;
  // Logs the path and then calls the real reader, so the image gets the true bytes. It must be in
  // place before the image is opened, or the one expected read would be missed.
  const ScopedFileReader counting([&](const std::string& p) {
    reads.push_back(p);
    return read_regular_file(p);
  });
  ThermalImage image(path.string());
  // The single read expected below is the open itself, so even the first round may not add
  // another.
  for (int refresh = 0; refresh < 3; ++refresh) {
    image.get_statistics();
    image.get_camera_info();
    image.get_thermal_parameters();
    image.get_text_annotations();
    image.get_meterlink_data();
    image.get_measurements();
    image.get_gps_info();
    image.warnings();
  }
  EXPECT_EQ(reads, std::vector<std::string>{path.string()});
  EXPECT_FALSE(image.is_recording());
  EXPECT_EQ(image.source_format(), FileFormat::JPEG);
}

TEST(ReadOnce, WhatWasParsedSurvivesTheFile) {
  REQUIRE_SAMPLE_AND_ENGINE(path, "e54_FLIR0001.jpg");
  const char* tmp = std::getenv("QUARN_TEST_TMP");
  // QUARN_TEST_TMP takes precedence over the system's temporary directory.
  const fs::path copy = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "read_once_copy.jpg";
  // Overwriting keeps a copy left by an interrupted run from failing this one.
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
  const std::string firmware = ThermalImage(path.string()).get_camera_info()->firmware;
  ThermalImage image(copy.string());
  // Removed while the image is open, so a later read from disk would find no file.
  fs::remove(copy);
  EXPECT_EQ(image.get_camera_info()->firmware, firmware) << "from the bytes read at open";
}

// An image knows a recording from its second frame; the player counts them.
TEST(ReadOnce, RecordingsAreToldFromStills) {
  REQUIRE_SAMPLE_AND_ENGINE(seq, "sc660_SampleSEQ.seq");
  EXPECT_TRUE(ThermalImage(seq.string()).is_recording());
  EXPECT_EQ(ThermalImage(seq.string()).source_format(), FileFormat::FFF);
  const std::string csq = testing::sample_path("t1030sc_SampleCSQ.csq").string();
  EXPECT_TRUE(ThermalImage(csq).is_recording());
  EXPECT_EQ(SequencePlayer(csq).frame_count(), 8u);
  bool complete = false;
  SequencePlayer player(csq);
  // The first answer may cover only part of the recording, so just a lower bound is checked. After
  // the damaged frames and warnings have been asked for, all 8 frames must be indexed and complete
  // must be true.
  EXPECT_GE(player.frames_indexed(&complete), 1u);
  EXPECT_EQ(player.damaged_frame_count(), 0u);
  EXPECT_TRUE(player.warnings().empty());
  EXPECT_EQ(player.frames_indexed(&complete), 8u);
  EXPECT_TRUE(complete);
}

// The engine answers references in the image's current unit, and the access
// layer passes them on: 25 °C is 298.15 K and 77 °F; 250 stays 250.
TEST(ReferenceUnits, ReadBackInEveryUnit) {
  REQUIRE_SAMPLE_AND_ENGINE(path, "e40_FLIR8565.jpg");
  struct Case {
    TemperatureUnit unit;
    // Both numbers name the same temperature: 482 °F is (482 - 32) * 5 / 9 = 250 °C, which is
    // 523.15 K.
    double set, kelvin_equivalent;
  };
  for (const Case& c :
       {Case{TemperatureUnit::CELSIUS, 25.0, 298.15}, Case{TemperatureUnit::KELVIN, 298.15, 298.15},
        Case{TemperatureUnit::FAHRENHEIT, 77.0, 298.15}, Case{TemperatureUnit::CELSIUS, 250.0, 523.15},
        Case{TemperatureUnit::FAHRENHEIT, 482.0, 523.15}}) {
    ThermalImage image(path.string());
    // The sample may bring its own measurements; with them gone, the first reference found is the
    // one added here.
    image.remove_all_measurements();
    image.set_temperature_unit(c.unit);
    image.add_reference(c.set, "R");
    // Reads the measurements afresh at each call, so it answers in the unit then in force. -1
    // means that no reference was found and equals none of the expected values.
    const auto reference_value = [&] {
      for (const auto& m : image.get_measurements())
        if (m.mtype == "reference") return *m.value;
      return -1.0;
    };
    EXPECT_NEAR(reference_value(), c.set, 1e-6) << static_cast<int>(c.unit);
    image.set_temperature_unit(TemperatureUnit::KELVIN);
    EXPECT_NEAR(reference_value(), c.kelvin_equivalent, 1e-6);
    image.set_temperature_unit(TemperatureUnit::CELSIUS);
    EXPECT_NEAR(reference_value(), c.kelvin_equivalent - 273.15, 1e-6);
    image.set_temperature_unit(TemperatureUnit::FAHRENHEIT);
    // For 298.15 K this gives 25 * 9 / 5 + 32 = 77.
    EXPECT_NEAR(reference_value(), (c.kelvin_equivalent - 273.15) * 9 / 5 + 32, 1e-6);
  }
}

TEST(SdkLoaderSearch, BuildTreeOnlyForProgramsInsideIt) {
  const fs::path build_engine(QUARN_ENGINE_DIR);
  const fs::path build_dir = build_engine.parent_path();
  // A program in a subdirectory of the build directory counts as inside, and the build's engine
  // must come first.
  const auto inside = _default_sdk_dirs(build_dir / "tools");
  ASSERT_FALSE(inside.empty());
  EXPECT_EQ(inside.front(), build_engine);
  // The last of these is the directory just above the build directory: being its parent is not
  // being inside it.
  for (const fs::path& installed :
       {fs::path("/usr/bin"), fs::path("/opt/quarn/bin"), build_dir.parent_path()}) {
    const auto places = _default_sdk_dirs(installed);
    EXPECT_EQ(std::find(places.begin(), places.end(), build_engine), places.end()) << installed;
    // A moved installation: the engine where install puts it beside bin/.
    EXPECT_EQ(places.back(), installed.parent_path() / QUARN_INSTALL_LIBDIR / "quarn-thermal" / "engine");
  }
  // When the program's own location is unknown, the build tree must not be offered either.
  const auto unknown = _default_sdk_dirs(std::nullopt);
  EXPECT_EQ(std::find(unknown.begin(), unknown.end(), build_engine), unknown.end());
}

}  // namespace
}  // namespace flir_sdk
