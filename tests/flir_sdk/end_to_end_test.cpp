// The access layer over the real engine and real camera files. Skipped only
// when the samples folder (QUARN_SAMPLES_DIR) is missing; an engine that
// cannot load, render or save fails. The engine comes from ATLAS_C_SDK_DIR
// or, without it, from this build tree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/sdk_loader.h"
#include "flir_sdk/sdk_values.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/sequence_recorder.h"
#include "flir_sdk/thermal_image.h"
#include "support/reference_json.h"

namespace flir_sdk {
namespace {

namespace fs = std::filesystem;

// Each test starts by finding the samples and loading the engine. A skip or a fatal failure in
// SetUp keeps the test body from running, so the bodies can use both without checking again.
class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* samples = std::getenv("QUARN_SAMPLES_DIR");
    if (samples == nullptr || !fs::is_directory(samples))
      GTEST_SKIP() << "samples folder missing: QUARN_SAMPLES_DIR is not set or not a folder";
    samples_ = samples;
    try {
      // Runs before each test, so within one process it is called repeatedly and has to accept
      // that the engine is already loaded.
      initialize_sdk();
    } catch (const std::exception& e) {
      FAIL() << "engine not loadable: " << e.what();
    }
  }

  fs::path sample(const std::string& name) const { return samples_ / name; }

  // The folder is shared by the tests and is not emptied, so files of an earlier run may still be
  // there and writers must be ready to replace them.
  static fs::path scratch() {
    const char* tmp = std::getenv("QUARN_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "flir_sdk_e2e";
    fs::create_directories(dir);
    return dir;
  }

  // A value of the reference file's "as_stored" block.
  double reference(const std::string& file, const std::string& key) const {
    // The sample's extension stays in the name: for "e40_FLIR8565.jpg" this reads
    // reference/e40_FLIR8565.jpg.ref.json.
    const auto json = quarn::test::read_reference_json(samples_ / "reference" / (file + ".ref.json"));
    return quarn::test::number(json.at("as_stored").at(key));
  }

  fs::path samples_;
};

TEST_F(EndToEnd, StatisticsMatchTheReferenceTemperatures) {
  for (const std::string name : {"sc660_IR_2412.jpg", "e40_FLIR8565.jpg", "t420_frame_000000_le.fff"}) {
    SCOPED_TRACE(name);
    ThermalImage image(sample(name).string());
    const ImageStatistics s = image.get_statistics();
    EXPECT_NEAR(s.min_temp, reference(name, "min"), 0.1);
    EXPECT_NEAR(s.max_temp, reference(name, "max"), 0.1);
    EXPECT_NEAR(s.avg_temp, reference(name, "mean"), 0.1);
    EXPECT_NEAR(s.std_dev, reference(name, "std_dev"), 0.05);
  }
}

TEST_F(EndToEnd, UnitSwitchAndPixelRead) {
  ThermalImage image(sample("a320_file-20171218-161159.jpg").string());
  EXPECT_EQ(image.width(), 320);
  EXPECT_EQ(image.height(), 240);
  // Read before the unit changes, because later reads of the same pixel follow the new unit. About
  // 23.898 °C must then come back as about 75.017 °F.
  const double celsius = image.get_temperature_at(0, 0);
  EXPECT_NEAR(celsius, 23.898344, 0.1);
  image.set_temperature_unit(TemperatureUnit::FAHRENHEIT);
  EXPECT_NEAR(image.get_temperature_at(0, 0), celsius * 9 / 5 + 32, 0.01);
  // Columns run from 0 to 319, so 320 is the first one outside the picture.
  EXPECT_THROW(image.get_temperature_at(320, 0), FLIRSDKError);
}

TEST_F(EndToEnd, MeasurementsOfTheFile) {
  ThermalImage image(sample("sc660_IR_2412.jpg").string());
  const auto records = image.get_measurements();
  ASSERT_FALSE(records.empty());
  const MeasurementData& box = records[0];  // rectangles come before deltas and references
  EXPECT_EQ(box.mtype, "rectangle");
  EXPECT_EQ(box.position, (IntPair{210, 157}));
  EXPECT_EQ(box.size, (IntPair{219, 166}));
  ASSERT_TRUE(box.min_temp && box.max_temp && box.min_marker_pos);
  EXPECT_LE(*box.min_temp, *box.max_temp);
  // The marker is given in whole-image coordinates, not relative to the rectangle, so it can be
  // passed straight to the pixel read. The tight tolerance expects both ways to give the same
  // temperature.
  EXPECT_NEAR(image.get_temperature_at(box.min_marker_pos->first, box.min_marker_pos->second), *box.min_temp,
              1e-9);
}

TEST_F(EndToEnd, CameraInfoAndParameters) {
  ThermalImage image(sample("e54_FLIR0001.jpg").string());
  const auto info = image.get_camera_info();
  ASSERT_TRUE(info);
  EXPECT_NE(info->model.find("E54"), std::string::npos) << info->model;
  const ThermalParameters p = image.get_thermal_parameters();
  EXPECT_NEAR(p.emissivity, 0.98, 1e-4);
  // Humidity is a fraction, so 0.5 stands for 50 percent.
  EXPECT_NEAR(p.humidity, 0.5, 1e-4);
}

TEST_F(EndToEnd, RenderingGivesAPackedPictureOfTheImageSize) {
  ThermalImage image(sample("e40_FLIR8565.jpg").string());
  image.set_auto_scale(false);
  const RgbaImage picture = image.render_to_picture();
  EXPECT_EQ(picture.width, 160);
  EXPECT_EQ(picture.height, 120);
  // 160 × 120 pixels of 4 bytes make 76,800 bytes, which leaves no room for padding at the row
  // ends.
  EXPECT_EQ(picture.bytes.size(), 160u * 120 * 4);
}

TEST_F(EndToEnd, MissingFileIsAnSdkErrorNamingIt) {
  try {
    ThermalImage image("/no/such/file.jpg");
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Opening /no/such/file.jpg: ", 0), 0u) << e.what();
  }
}

TEST_F(EndToEnd, SavedParametersAndStandardLabelsSurviveReopening) {
  const fs::path dir = scratch();
  const fs::path copy = dir / "e40_copy.jpg";
  // Works on a copy so the sample stays untouched. Overwriting matters too: a copy left by an
  // earlier run would already carry the assigned labels, and the first labelling below would then
  // find nothing to change.
  fs::copy_file(sample("e40_FLIR8565.jpg"), copy, fs::copy_options::overwrite_existing);
  {
    // The inner block ends this image's life before the saved file is opened again, so the values
    // checked below come from the file.
    ThermalImage image(copy.string());
    image.set_emissivity(0.5);
    image.save((dir / "e40_changed.fff").string(), FileFormat::FFF);
  }
  ThermalImage reopened((dir / "e40_changed.fff").string());
  EXPECT_NEAR(reopened.get_thermal_parameters().emissivity, 0.5, 1e-4);

  // Labels are written to the copy, which the emissivity change never reached because that was
  // saved under another name. The result tells whether anything was changed.
  EXPECT_TRUE(auto_assign_measurement_labels(copy.string()));
  ThermalImage relabelled(copy.string());
  const auto records = relabelled.get_measurements();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].label, "Sp1");
  EXPECT_FALSE(auto_assign_measurement_labels(copy.string())) << "nothing left to change";
}

TEST_F(EndToEnd, SequencePlayerFramesAreThermalImagesAndFrameZeroIsTheStill) {
  const std::string path = sample("t1030sc_SampleCSQ.csq").string();
  SequencePlayer player(path);
  EXPECT_EQ(to_string(player), "SequencePlayer('" + path + "', frames=8)");
  const ImageStatistics still = ThermalImage(path).get_statistics();
  const auto first = player.get_frame(0);
  EXPECT_EQ(to_string(*first), "BorrowedThermalImage(1024x768)");
  const ImageStatistics frame_stats = first->get_statistics();
  // Opening a sequence file as a still must decode the same picture as frame 0 of the player, so
  // the comparison allows only rounding in the last digits.
  EXPECT_DOUBLE_EQ(frame_stats.min_temp, still.min_temp);
  EXPECT_DOUBLE_EQ(frame_stats.max_temp, still.max_temp);
  EXPECT_NEAR(still.min_temp, 16.70, 0.05);
  EXPECT_EQ(first->render_to_picture().width, 1024);
  player.last();
  // With eight frames, last() stands on index 7. A refused step forward must leave that frame
  // current and readable, and index 8 is the first invalid one.
  EXPECT_FALSE(player.next());
  EXPECT_EQ(player.get_current_frame()->width(), 1024);
  EXPECT_THROW(player.get_frame(8), FLIRSDKError);
}

TEST_F(EndToEnd, SequenceRecordingOfTheSampleReadsBackIdentically) {
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const fs::path out = scratch() / (compress ? "recorded.csq" : "recorded.seq");
    SequencePlayer source(sample("sc660_SampleSEQ.seq").string());
    std::vector<std::vector<double>> temperatures;
    {
      // The recorder is stopped and destroyed before the output is opened for reading.
      SequenceRecorder recorder;
      recorder.set_compression(compress);
      recorder.start(out.string());
      EXPECT_EQ(recorder.state(), RECORDER_STATE_RECORDING);
      for (size_t i = 0; i < source.frame_count(); ++i) {
        const auto frame = source.get_frame(i);
        // Taken from the source frame before it is recorded, then compared below with exact
        // equality, so neither the compressed nor the uncompressed recording may alter a single
        // temperature.
        temperatures.push_back(frame->get_temperature_matrix().values());
        recorder.add_image(*frame);
      }
      recorder.stop();
      EXPECT_EQ(recorder.frame_count(), 2u);
    }
    SequencePlayer reopened(out.string());
    // Fatal on a mismatch, so the loop below does not ask for frames that were not written.
    ASSERT_EQ(reopened.frame_count(), 2u);
    for (size_t i = 0; i < 2; ++i)
      EXPECT_EQ(reopened.get_frame(i)->get_temperature_matrix().values(), temperatures[i]);
  }
}

}  // namespace
}  // namespace flir_sdk
