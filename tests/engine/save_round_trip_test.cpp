// Saving real camera files and reading them back: nothing radiometric may be
// lost, changed parameters must stick, and a failed save must not touch the
// target.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "engine_sample_support.h"

namespace fs = std::filesystem;
using namespace quarn::test;

namespace {

// The process id keeps parallel runs apart. Tests within one process share the folder and
// overwrite files of the same name, so a test must not rely on finding it empty.
fs::path temp_dir() {
  const char* dir = std::getenv("QUARN_TEST_TMP");
  fs::path base = dir ? fs::path(dir) : fs::temp_directory_path();
  fs::path path = base / ("save_round_trip_" + std::to_string(::getpid()));
  fs::create_directories(path);
  return path;
}

// Reads the whole image through a rectangle that covers it. The pixel count is worked out in
// size_t, so a large image cannot overflow int.
std::vector<uint16_t> raw_counts(ACS_ThermalImage* image) {
  int w = ACS_ThermalImage_getWidth(image), h = ACS_ThermalImage_getHeight(image);
  std::vector<uint16_t> raw(size_t(w) * h);
  ACS_Rectangle all{0, 0, w, h};
  // The buffer size is passed in bytes, not elements: 640 x 480 counts of two bytes are 614,400.
  ACS_ThermalImage_getRawValues(image, raw.data(), raw.size() * 2, &all);
  return raw;
}

// Works like raw_counts but with eight-byte doubles. A pixel may come back as NaN, which callers
// have to handle because NaN equals nothing, not even itself.
std::vector<double> temperatures(ACS_ThermalImage* image) {
  int w = ACS_ThermalImage_getWidth(image), h = ACS_ThermalImage_getHeight(image);
  std::vector<double> t(size_t(w) * h);
  ACS_Rectangle all{0, 0, w, h};
  ACS_ThermalImage_getValues(image, t.data(), t.size() * 8, &all);
  return t;
}

// A failed ASSERT leaves only this helper and the calling test goes on. Callers therefore still
// have to check that the saved file opens before they use it.
void save(ACS_ThermalImage* image, const fs::path& path, int32_t format) {
  ACS_ThermalImage_saveAs(image, path.c_str(), format);
  ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
}

// Samples the engine opens (the stripped i7 file has no usable raw data).
std::vector<std::string> openable_samples() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(samples_dir())) {
    auto ext = entry.path().extension().string();
    // The comparison is case-sensitive and covers single images only; recordings in the same
    // folder have other extensions and drop out here.
    if ((ext == ".jpg" || ext == ".fff") && entry.path().filename() != "i7_exiftool_stripped.jpg")
      names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order; sorting makes runs and their failure output
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(SaveRoundTrip, EverySampleSavedUnchangedReadsBackIdentical) {
  QUARN_REQUIRE_SAMPLES();
  auto dir = temp_dir();
  for (const auto& name : openable_samples()) {
    SCOPED_TRACE(name);
    auto original = open_file(samples_dir() / name);
    ASSERT_NE(original, nullptr) << ACS_getLastErrorMessage();
    // Counts and temperatures are taken before the first save, so they also show whether saving in
    // one format disturbs the image that is then saved in the other.
    auto raw = raw_counts(original.get());
    auto temps = temperatures(original.get());
    for (int32_t format : {ACS_FILE_FORMAT_JPEG, ACS_FILE_FORMAT_FFF}) {
      // Appending to the full name keeps a .jpg and a .fff sample with the same stem from
      // overwriting each other's results.
      auto path = dir / (name + (format == ACS_FILE_FORMAT_FFF ? ".fff" : ".jpg"));
      save(original.get(), path, format);
      auto reopened = open_file(path);
      ASSERT_NE(reopened, nullptr) << ACS_getLastErrorMessage();
      EXPECT_EQ(raw_counts(reopened.get()), raw);
      auto again = temperatures(reopened.get());
      // The loop below indexes both vectors with one counter, so their sizes must match first.
      ASSERT_EQ(again.size(), temps.size());
      // One largest difference is kept for the whole image, so a bad save reports a single number
      // instead of a line for each pixel. Pixels that had no temperature before the save are left
      // out.
      double worst = 0.0;
      for (size_t i = 0; i < temps.size(); ++i)
        if (!std::isnan(temps[i])) worst = std::max(worst, std::abs(again[i] - temps[i]));
      EXPECT_LT(worst, 0.001);
    }
  }
}

TEST(SaveRoundTrip, ChangedEmissivityIsSavedAndGivesTheReferenceTemperatures) {
  QUARN_REQUIRE_SAMPLES();
  auto dir = temp_dir();
  for (const auto& name : reference_samples()) {
    // The output format is chosen from the sample's extension below, so references for other kinds
    // of file are passed over.
    if (!name.ends_with(".jpg") && !name.ends_with(".fff")) continue;
    SCOPED_TRACE(name);
    auto image = open_file(samples_dir() / name);
    ASSERT_NE(image, nullptr);
    ACS_ThermalParameters_setObjectEmissivity(ACS_ThermalImage_getThermalParameters(image.get()), 0.80);
    auto path = dir / ("e080_" + name);
    save(image.get(), path, name.ends_with(".fff") ? ACS_FILE_FORMAT_FFF : ACS_FILE_FORMAT_JPEG);
    // All checks run on the reopened file. The edited image in memory would show the new
    // emissivity even if nothing had been written.
    auto reopened = open_file(path);
    ASSERT_NE(reopened, nullptr);
    // The tolerance is needed because 0.80 has no exact 32-bit form; the stored value is off by
    // about 0.000000012, well inside 1e-6.
    EXPECT_NEAR(
        ACS_ThermalParameters_getObjectEmissivity(ACS_ThermalImage_getThermalParameters(reopened.get())),
        0.80, 1e-6);
    const auto reference = load_reference(name);
    // Each reference entry is a triple of x, y and the temperature expected at emissivity 0.80.
    for (const auto& p : reference.at("emissivity_0.80").at("pixels")) {
      const int x = p.at(0).get<int>();
      const int y = p.at(1).get<int>();
      const double expected = number(p.at(2));
      auto value = ACS_ThermalImage_getValueAt(reopened.get(), x, y);
      if (std::isnan(expected)) {  // outside the camera's curve in the reference too
        // NaN fails every numeric comparison, EXPECT_NEAR included, so a pixel without a reference
        // temperature needs its own check.
        EXPECT_TRUE(std::isnan(value.value));
        continue;
      }
      EXPECT_NEAR(value.value, expected, 0.01) << x << "," << y;
    }
  }
}

TEST(SaveRoundTrip, FailedSaveLeavesTargetUntouchedAndReportsIt) {
  QUARN_REQUIRE_SAMPLES();
  auto dir = temp_dir();
  auto image = open_file(samples_dir() / "e40_FLIR8565.jpg");
  ASSERT_NE(image, nullptr);

  // The parent folders do not exist. The save has to report a write error and must not create them
  // on the way, which the check on the first missing folder shows.
  ACS_ThermalImage_saveAs(image.get(), (dir / "no" / "such" / "folder.jpg").c_str(), ACS_FILE_FORMAT_JPEG);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_FILE_WRITE);
  EXPECT_FALSE(fs::exists(dir / "no"));

  // A read-only folder: the existing file stays byte for byte.
  auto locked = dir / "locked";
  fs::create_directories(locked);
  auto target = locked / "keep.jpg";
  // The unnamed stream is destroyed at the end of this statement, so the text is written and the
  // file closed before the folder is locked.
  std::ofstream(target) << "precious";
  // Without write permission on the folder no entry can be created, renamed or removed in it,
  // although it can still be listed and keep.jpg can still be read.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  ACS_ThermalImage_saveAs(image.get(), target.c_str(), ACS_FILE_FORMAT_JPEG);
  bool refused = ACS_getLastErrorCode() != 0;
  // Permissions come back before any expectation runs, so a failing check cannot leave a locked
  // folder behind for later runs.
  fs::permissions(locked, fs::perms::owner_all);
  if (refused) {  // root may write anyway
    EXPECT_EQ(read_bytes(target), (std::vector<uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
    // The count of one is keep.jpg alone; a temporary file left by the refused save would make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1) << "no temp left";
  }
  // An empty path and an unknown format number are argument errors, reported differently from the
  // write error above. The unknown format must be refused before any output file is created.
  ACS_ThermalImage_saveAs(image.get(), "", ACS_FILE_FORMAT_JPEG);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  ACS_ThermalImage_saveAs(image.get(), (dir / "x.jpg").c_str(), 7);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_FALSE(fs::exists(dir / "x.jpg"));
}

TEST(SaveRoundTrip, FormatComesFromTheArgumentNotTheExtension) {
  QUARN_REQUIRE_SAMPLES();
  auto dir = temp_dir();
  auto image = open_file(samples_dir() / "e40_FLIR8565.jpg");
  ASSERT_NE(image, nullptr);
  // Both names contradict the requested format on purpose, so a save that looked at the extension
  // would produce the wrong container in both files.
  save(image.get(), dir / "really_jpeg.FFF", ACS_FILE_FORMAT_JPEG);
  save(image.get(), dir / "really_fff.jpg", ACS_FILE_FORMAT_FFF);
  auto jpeg = read_bytes(dir / "really_jpeg.FFF");
  auto fff = read_bytes(dir / "really_fff.jpg");
  // The sizes are asserted first because the checks below read the leading bytes directly.
  ASSERT_GE(jpeg.size(), 4u);
  ASSERT_GE(fff.size(), 4u);
  // Every JPEG file begins with the start-of-image marker FF D8, while an FFF file begins with its
  // own name in ASCII.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(std::string(fff.begin(), fff.begin() + 3), "FFF");
}

TEST(SaveRoundTrip, JpegToFffToJpegKeepsVisualPhotoAndOtherRecords) {
  QUARN_REQUIRE_SAMPLES();
  auto dir = temp_dir();
  for (std::string name : {"flirone_flir_example.jpg", "t640_FLIR_T640.jpg"}) {
    SCOPED_TRACE(name);
    auto original = open_file(samples_dir() / name);
    ASSERT_NE(original, nullptr);
    // Position data is taken from the camera's file before any conversion and compared only after
    // both conversions.
    auto gps = ACS_ThermalImage_getGpsInformation(original.get());
    save(original.get(), dir / "step.fff", ACS_FILE_FORMAT_FFF);
    // The second conversion starts from the reopened FFF file. Whatever that file failed to keep
    // is then really gone and cannot be supplied by the original image in memory.
    auto step = open_file(dir / "step.fff");
    ASSERT_NE(step, nullptr);
    save(step.get(), dir / "back.jpg", ACS_FILE_FORMAT_JPEG);
    auto back = open_file(dir / "back.jpg");
    ASSERT_NE(back, nullptr);

    auto again = ACS_ThermalImage_getGpsInformation(back.get());
    // Validity is compared with the original rather than required, so a sample without a position
    // passes as long as it does not gain one.
    EXPECT_EQ(again.isValid, gps.isValid);
    EXPECT_DOUBLE_EQ(again.latitude, gps.latitude);
    EXPECT_DOUBLE_EQ(again.longitude, gps.longitude);
    // The buffer is allocated here, filled by the engine and freed here. The fusion object is only
    // borrowed from the image and is not freed.
    ACS_ImageBuffer* visual = ACS_ImageBuffer_alloc();
    ACS_Fusion* fusion = ACS_ThermalImage_getFusion(back.get());
    ASSERT_NE(fusion, nullptr) << "visual photo lost";
    ACS_Fusion_getVisualData(fusion, visual);
    EXPECT_GT(ACS_ImageBuffer_getWidth(visual), 0);
    ACS_ImageBuffer_free(visual);
  }
}

TEST(SaveRoundTrip, AddedShapesAreSavedWithTheirLabels) {
  QUARN_REQUIRE_SAMPLES();
  auto dir = temp_dir();
  auto image = open_file(samples_dir() / "sc660_IR_2412.jpg");
  ASSERT_NE(image, nullptr);
  ACS_Measurements* measurements = ACS_ThermalImage_getMeasurements(image.get());
  ASSERT_NE(measurements, nullptr);
  // Labels belong to the general shape, so the new spot is viewed as one before it is labelled.
  // The same goes for the rectangle below.
  ACS_MeasurementShape_setLabel(
      ACS_MeasurementSpot_asMeasurementShape(ACS_Measurements_addSpot(measurements, 5, 6)), "Sp7");
  ACS_MeasurementShape_setLabel(ACS_MeasurementRectangle_asMeasurementShape(
                                    ACS_Measurements_addRectangle(measurements, 10, 20, 30, 40, true, true)),
                                "Bx2");
  save(image.get(), dir / "edited.jpg", ACS_FILE_FORMAT_JPEG);

  auto reopened = open_file(dir / "edited.jpg");
  ASSERT_NE(reopened, nullptr);
  ACS_Measurements* read = ACS_ThermalImage_getMeasurements(reopened.get());
  ACS_ListMeasurementSpot* spots = ACS_Measurements_getAllSpots(read);
  // A count of one means the camera stored no spot of its own in this sample, so item 0 is the one
  // added above.
  ASSERT_EQ(ACS_ListMeasurementSpot_size(spots), 1u);
  ACS_MeasurementSpot* spot = ACS_ListMeasurementSpot_item(spots, 0);
  ACS_String* label = ACS_MeasurementShape_getLabel(ACS_MeasurementSpot_asMeasurementShape(spot));
  EXPECT_STREQ(ACS_String_get(label), "Sp7");
  // The label string is handed to the caller and has to be freed separately from the list and the
  // spot.
  ACS_String_free(label);
  EXPECT_EQ(ACS_MeasurementSpot_getPosition(spot).x, 5);
  // The list is released only after the last use of the spot taken from it.
  ACS_ListMeasurementSpot_free(spots);

  ACS_ListMeasurementRectangle* boxes = ACS_Measurements_getAllRectangles(read);
  ASSERT_EQ(ACS_ListMeasurementRectangle_size(boxes), 2u) << "the camera's box and ours";
  // Shapes keep their order through the save: the camera's box is item 0 and the added one follows
  // it as item 1.
  ACS_MeasurementRectangle* ours = ACS_ListMeasurementRectangle_item(boxes, 1);
  // The rectangle was added as x 10, y 20, width 30 and height 40, so 30 shows that the size was
  // not mixed up with the position.
  EXPECT_EQ(ACS_MeasurementArea_getWidth(ACS_MeasurementRectangle_asMeasurementArea(ours)), 30);
  label = ACS_MeasurementShape_getLabel(ACS_MeasurementRectangle_asMeasurementShape(ours));
  EXPECT_STREQ(ACS_String_get(label), "Bx2");
  ACS_String_free(label);
  ACS_ListMeasurementRectangle_free(boxes);
}
