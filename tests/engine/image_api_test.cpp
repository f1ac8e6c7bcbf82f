// The image, statistics and parameter functions of the C interface on
// synthetic images: handles, areas, units and the unit contract, parameter
// changes and their validation.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "engine_sample_support.h"
#include "fff_fixture.h"

namespace quarn::test {
namespace {

// Each test builds an image through the C interface, acts on it, and then checks both the returned
// value and the last error code, because a call here reports failure apart from its result. Many
// start from fixture_image, a 4 x 3 image opened from bytes in memory; others use an empty handle,
// files on disk or a created image. Parameter and statistics handles come from the image and are
// read again after a unit or parameter change, so the image is kept alive beside them. A failed
// open is recorded with the engine's message.
ImagePtr fixture_image() {
  ImagePtr image = open_bytes(valid_fff());
  EXPECT_TRUE(image) << ACS_getLastErrorMessage();
  return image;
}

// The unit field is 0 whatever unit the image uses. The number is taken in the image's unit, so
// in_unit(77.0) on a Fahrenheit image means 77 F and reads as 25 once the image is switched to
// Celsius.
ACS_ThermalValue in_unit(double value) {
  return ACS_ThermalValue{value, 0, 1};
}

TEST(ImageApi, HandlesWithoutAnImageFailWithTheirOwnCodes) {
  EXPECT_EQ(ACS_ThermalImage_getWidth(nullptr), 0);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
  ACS_ThermalImage_openFromFile(nullptr, "/tmp/x.jpg");
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);

  // An allocated image without data is a valid handle. Its width is 0 with code 0, while the null
  // handle gives the same 0 with an error, so the number alone does not tell the two apart.
  // Reading temperatures, statistics or parameters from it fails with its own code.
  ImagePtr empty(ACS_ThermalImage_alloc());
  EXPECT_EQ(ACS_ThermalImage_getWidth(empty.get()), 0);
  // Code 0 right after the failed call above shows that a successful call clears the earlier
  // error.
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  EXPECT_EQ(ACS_ThermalImage_getValueAt(empty.get(), 0, 0).state, 0);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NO_DATA);
  EXPECT_EQ(ACS_ThermalImage_getStatistics(empty.get()), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NO_DATA);
  EXPECT_EQ(ACS_ThermalImage_getThermalParameters(empty.get()), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NO_DATA);
  // The emissivity setter refuses 0.0, so this result cannot be a value that was set through the
  // interface.
  EXPECT_EQ(ACS_ThermalParameters_getObjectEmissivity(nullptr), 0.0);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NULL_HANDLE);
}

TEST(ImageApi, OpeningFilesReportsMissingUnreadableAndForeignFiles) {
  ImagePtr image(ACS_ThermalImage_alloc());
  ACS_ThermalImage_openFromFile(image.get(), "/nonexistent/folder/image.jpg");
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_FILE_NOT_FOUND);
  // The message has to carry the path, since the code alone does not say which file was meant.
  EXPECT_NE(std::string(ACS_getLastErrorMessage()).find("/nonexistent/folder/image.jpg"), std::string::npos);
  // The path exists but is a folder, so it gets past the missing-file case and must fail as a read
  // error.
  ACS_ThermalImage_openFromFile(image.get(), "/tmp");
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_FILE_READ);
  // An empty path counts as a bad argument, not as a missing file.
  ACS_ThermalImage_openFromFile(image.get(), "");
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);

  const auto folder = std::filesystem::temp_directory_path();
  const auto text = folder / "quarn_engine_not_an_image.txt";
  // The stream is a temporary that is destroyed at the end of the statement. That flushes and
  // closes the file before the engine reads it.
  std::ofstream(text) << "hello";
  ACS_ThermalImage_openFromFile(image.get(), text.c_str());
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NOT_THERMAL);
  // For this question a readable file of another kind is an ordinary answer, false with code 0,
  // though opening the same file is an error. A missing file also gives false but sets a code, so
  // a caller has to look at the code to tell the two apart.
  EXPECT_FALSE(ACS_ThermalImage_isThermalImageFromFile(text.c_str()));
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  EXPECT_FALSE(ACS_ThermalImage_isThermalImageFromFile("/nonexistent.jpg"));
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_FILE_NOT_FOUND);

  const auto thermal = folder / "quarn_engine_fixture.fff";
  const auto bytes = valid_fff();
  // Binary mode keeps the bytes from newline translation, which would shift the offsets inside the
  // block. As above, the temporary stream closes the file before it is read.
  std::ofstream(thermal, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_TRUE(ACS_ThermalImage_isThermalImageFromFile(thermal.c_str()));
  ImagePtr opened = open_file(thermal);
  ASSERT_TRUE(opened) << ACS_getLastErrorMessage();
  EXPECT_EQ(ACS_ThermalImage_getWidth(opened.get()), 4);
  std::filesystem::remove(text);
  std::filesystem::remove(thermal);
}

TEST(ImageApi, CreateMakesAUniformImageAtRoomTemperatureAndRefusesBadSizes) {
  ImagePtr image(ACS_ThermalImage_create(320, 240));
  ASSERT_TRUE(image) << ACS_getLastErrorMessage();
  EXPECT_EQ(ACS_ThermalImage_getWidth(image.get()), 320);
  EXPECT_EQ(ACS_ThermalImage_getHeight(image.get()), 240);
  EXPECT_EQ(ACS_ThermalImage_getTemperatureUnit(image.get()), ACS_CELSIUS);
  const ACS_ImageStatistics* stats = ACS_ThermalImage_getStatistics(image.get());
  ASSERT_NE(stats, nullptr);
  // Minimum and maximum both lie within 0.02 of 20, so the pixels between them do too. The two
  // checks cover the 320 x 240 image without reading it pixel by pixel.
  EXPECT_NEAR(ACS_ImageStatistics_getMin(stats).value, 20.0, 0.02);
  EXPECT_NEAR(ACS_ImageStatistics_getMax(stats).value, 20.0, 0.02);
  EXPECT_NEAR(ACS_ThermalParameters_getObjectEmissivity(ACS_ThermalImage_getThermalParameters(image.get())),
              0.95, 1e-12);
  // Zero and negative sides are refused, and so is a pair with two positive sides when it is too
  // large. No handle comes back, so there is nothing to free.
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 5}, std::pair{100000, 1}}) {
    EXPECT_EQ(ACS_ThermalImage_create(w, h), nullptr);
    EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  }
}

TEST(ImageApi, ValuesOfAnAreaComeRowByRowAndAreasAreChecked) {
  ImagePtr image = fixture_image();
  std::vector<double> all(12);
  // The size is given in bytes, not in elements: 12 doubles make 96. A null area means the whole
  // image.
  ACS_ThermalImage_getValues(image.get(), all.data(), all.size() * sizeof(double), nullptr);
  ASSERT_EQ(ACS_getLastErrorCode(), 0);
  // Index i stands for x = i % 4 and y = i / 4, so i = 6 is pixel (2, 1).
  for (int i = 0; i < 12; ++i)
    EXPECT_DOUBLE_EQ(all[i], ACS_ThermalImage_getValueAt(image.get(), i % 4, i / 4).value);

  const ACS_Rectangle area{1, 1, 2, 2};
  std::vector<double> part(4);
  ACS_ThermalImage_getValues(image.get(), part.data(), part.size() * sizeof(double), &area);
  // The area starts at (1, 1), which is index 1 * 4 + 1 = 5, and takes two columns: 5 and 6. The
  // next row lies 4 further on, at 9 and 10. The result is packed, without gaps for the columns
  // left out.
  EXPECT_EQ(part, (std::vector<double>{all[5], all[6], all[9], all[10]}));
  std::vector<uint16_t> raw(4);
  // Raw counts follow the same area and byte rules, with 2 bytes per pixel in place of 8.
  ACS_ThermalImage_getRawValues(image.get(), raw.data(), raw.size() * 2, &area);
  EXPECT_EQ(raw, (std::vector<uint16_t>{17952, 19256, 18200, 18300}));

  // One refused read: the area asked for, the buffer size claimed in bytes, and the code expected.
  struct BadRead {
    ACS_Rectangle area;
    size_t bytes;
    int32_t code;
  };
  // The first area ends at column 3 + 2 = 5 in an image 4 wide, and the second starts left of it.
  // A width of 0 is a bad argument, not a place outside. The full image needs 96 bytes, so 95 is
  // one short. In the last row x + width is 4294967294, which wraps to -2 in 32 bits and would
  // then look smaller than the width, so the bounds check must not add in 32 bits.
  for (const BadRead& bad :
       {BadRead{{3, 0, 2, 1}, 64, ACS_ERR_OUT_OF_RANGE}, BadRead{{-1, 0, 1, 1}, 64, ACS_ERR_OUT_OF_RANGE},
        BadRead{{0, 0, 0, 1}, 64, ACS_ERR_INVALID_ARGUMENT},
        BadRead{{0, 0, 4, 3}, 95, ACS_ERR_INVALID_ARGUMENT},
        BadRead{{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, 64, ACS_ERR_OUT_OF_RANGE}}) {
    std::vector<double> buffer(12);
    ACS_ThermalImage_getValues(image.get(), buffer.data(), bad.bytes, &bad.area);
    EXPECT_EQ(ACS_getLastErrorCode(), bad.code) << bad.area.x << "," << bad.area.width << " " << bad.bytes;
  }
  // The byte count would be enough for the whole image, so the null buffer is what gets refused.
  ACS_ThermalImage_getValues(image.get(), nullptr, 96, nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  // Columns run from 0 to 3, so 4 is the first one outside. The message names the pixel.
  ACS_ThermalImage_getValueAt(image.get(), 4, 0);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);
  EXPECT_NE(std::string(ACS_getLastErrorMessage()).find("(4, 0)"), std::string::npos);
}

TEST(ImageApi, EveryTemperatureFollowsTheCurrentUnit) {
  ImagePtr image = fixture_image();
  // Both handles are fetched once, before the unit changes, so the loop also shows that handles
  // already held report in the new unit.
  ACS_ThermalParameters* params = ACS_ThermalImage_getThermalParameters(image.get());
  const ACS_ImageStatistics* stats = ACS_ThermalImage_getStatistics(image.get());
  const double celsius = ACS_ThermalImage_getValueAt(image.get(), 1, 0).value;
  const double max_celsius = ACS_ImageStatistics_getMax(stats).value;

  // The expected reading is celsius * scale + offset. For 20 C this gives 68 F and 293.15 K.
  struct UnitCase {
    int32_t unit;
    double scale, offset;
  };
  // The unit goes straight from one row to the next, but each row is compared with the Celsius
  // readings taken at the start, so an error cannot build up unseen. Celsius comes last because
  // the check after the loop expects the image to be back in it.
  for (const UnitCase& u : {UnitCase{ACS_FAHRENHEIT, 1.8, 32.0}, UnitCase{ACS_KELVIN, 1.0, 273.15},
                            UnitCase{ACS_CELSIUS, 1.0, 0.0}}) {
    ACS_ThermalImage_setTemperatureUnit(image.get(), u.unit);
    ASSERT_EQ(ACS_getLastErrorCode(), 0);
    EXPECT_EQ(ACS_ThermalImage_getTemperatureUnit(image.get()), u.unit);
    const ACS_ThermalValue value = ACS_ThermalImage_getValueAt(image.get(), 1, 0);
    EXPECT_NEAR(value.value, celsius * u.scale + u.offset, 1e-9);
    EXPECT_EQ(value.unit, u.unit);
    EXPECT_NEAR(ACS_ImageStatistics_getMax(stats).value, max_celsius * u.scale + u.offset, 1e-9);
    EXPECT_NEAR(ACS_ThermalParameters_getObjectReflectedTemperature(params).value, 20.0 * u.scale + u.offset,
                1e-4);
  }
  // A refused unit code leaves the unit in force unchanged.
  ACS_ThermalImage_setTemperatureUnit(image.get(), 3);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(ACS_ThermalImage_getTemperatureUnit(image.get()), ACS_CELSIUS);
}

TEST(ImageApi, ParameterTemperaturesRoundTripInTheImagesUnit) {
  ImagePtr image = fixture_image();
  ACS_ThermalParameters* params = ACS_ThermalImage_getThermalParameters(image.get());
  ACS_ThermalImage_setTemperatureUnit(image.get(), ACS_FAHRENHEIT);
  // The unit field of an incoming value is ignored: the image's unit counts.
  ACS_ThermalParameters_setObjectReflectedTemperature(params, ACS_ThermalValue{50.0, ACS_KELVIN, 1});
  ACS_ThermalParameters_setAtmosphericTemperature(params, in_unit(77.0));
  ACS_ThermalParameters_setExternalOpticsTemperature(params, in_unit(86.0));
  ASSERT_EQ(ACS_getLastErrorCode(), 0);
  EXPECT_NEAR(ACS_ThermalParameters_getObjectReflectedTemperature(params).value, 50.0, 1e-9);
  EXPECT_NEAR(ACS_ThermalParameters_getAtmosphericTemperature(params).value, 77.0, 1e-9);
  EXPECT_NEAR(ACS_ThermalParameters_getExternalOpticsTemperature(params).value, 86.0, 1e-9);
  // Changing the unit alters how a stored temperature is read, not the temperature itself: (50 -
  // 32) / 1.8 = 10 and (77 - 32) / 1.8 = 25.
  ACS_ThermalImage_setTemperatureUnit(image.get(), ACS_CELSIUS);
  EXPECT_NEAR(ACS_ThermalParameters_getObjectReflectedTemperature(params).value, 10.0, 1e-9);
  EXPECT_NEAR(ACS_ThermalParameters_getAtmosphericTemperature(params).value, 25.0, 1e-9);

  ACS_ThermalParameters_setRelativeHumidity(params, 0.3);
  // Zero is the lowest distance and is accepted, unlike -1. It takes the atmosphere out of the
  // reading, so its transmission must be exactly 1.0 even with the humidity set to 0.3.
  ACS_ThermalParameters_setObjectDistance(params, 0.0);
  ACS_ThermalParameters_setExternalOpticsTransmission(params, 0.7);
  EXPECT_DOUBLE_EQ(ACS_ThermalParameters_getRelativeHumidity(params), 0.3);
  EXPECT_DOUBLE_EQ(ACS_ThermalParameters_getObjectDistance(params), 0.0);
  EXPECT_DOUBLE_EQ(ACS_ThermalParameters_getExternalOpticsTransmission(params), 0.7);
  EXPECT_DOUBLE_EQ(ACS_ThermalParameters_getAtmosphericTransmission(params), 1.0);  // no path, no loss
}

// A pixel warmer than its surroundings: what each change does to its reading.
TEST(ImageApi, ParameterChangesMoveTemperaturesTheRightWay) {
  // A lambda without captures converts to a plain function pointer, so each row can carry its own
  // setter call.
  struct Change {
    const char* name;
    void (*apply)(ACS_ThermalParameters*);
    int direction;  // +1 reads warmer, -1 cooler
  };
  // The measured signal stays the same; what changes is how much of it is credited to the object.
  // Lower emissivity, or more loss on the way through air or a window, means the object must be
  // hotter to give that signal. Warmer surroundings explain more of it by reflection, so the
  // object reads cooler.
  const Change changes[] = {
      {"lower emissivity",
       [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setObjectEmissivity(p, 0.5); }, +1},
      {"warmer surroundings",
       [](ACS_ThermalParameters* p) {
         ACS_ThermalParameters_setObjectReflectedTemperature(p, in_unit(25.0));
       },
       -1},
      {"longer distance", [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setObjectDistance(p, 100.0); },
       +1},
      {"more humidity", [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setRelativeHumidity(p, 1.0); },
       +1},
      {"window in the path",
       [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setExternalOpticsTransmission(p, 0.6); }, +1},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // A new image for each row keeps the changes from adding up.
    ImagePtr image = fixture_image();
    const double before = ACS_ThermalImage_getValueAt(image.get(), 2, 0).value;  // 30.2 C
    const double mean_before =
        ACS_ImageStatistics_getAverage(ACS_ThermalImage_getStatistics(image.get())).value;
    change.apply(ACS_ThermalImage_getThermalParameters(image.get()));
    ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    const double after = ACS_ThermalImage_getValueAt(image.get(), 2, 0).value;
    // Multiplying by the direction makes a change the right way positive: a drop of 0.5 with
    // direction -1 gives +0.5. A change the wrong way, or none, stays below 0.01 and fails.
    EXPECT_GT((after - before) * change.direction, 0.01);
    const double mean_after =
        ACS_ImageStatistics_getAverage(ACS_ThermalImage_getStatistics(image.get())).value;
    // The average has to move with the parameters, so statistics worked out before the change must
    // not be handed out after it.
    EXPECT_NE(mean_after, mean_before);
  }
}

TEST(ImageApi, ValuesTheModelCannotUseAreRefusedAndChangeNothing) {
  ImagePtr image = fixture_image();
  ACS_ThermalParameters* params = ACS_ThermalImage_getThermalParameters(image.get());
  const double before = ACS_ThermalImage_getValueAt(image.get(), 2, 0).value;
  struct Bad {
    const char* name;
    void (*apply)(ACS_ThermalParameters*);
  };
  // Humidity is a fraction here, so 50 is refused and not read as percent. NaN compares false with
  // any bound, so a check that looks for values below the minimum or above the maximum would let
  // it through. The last row lies below -273.15 C.
  const Bad bad_values[] = {
      {"emissivity 0", [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setObjectEmissivity(p, 0.0); }},
      {"emissivity 1.5", [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setObjectEmissivity(p, 1.5); }},
      {"emissivity NaN", [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setObjectEmissivity(p, NAN); }},
      {"distance -1", [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setObjectDistance(p, -1.0); }},
      {"humidity 50", [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setRelativeHumidity(p, 50.0); }},
      {"transmission 0",
       [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setExternalOpticsTransmission(p, 0.0); }},
      {"below absolute zero",
       [](ACS_ThermalParameters* p) { ACS_ThermalParameters_setAtmosphericTemperature(p, in_unit(-300.0)); }},
  };
  for (const Bad& bad : bad_values) {
    SCOPED_TRACE(bad.name);
    bad.apply(params);
    EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);
    // The rows share one image and one reading from before the loop, so a refused value that was
    // stored after all would show at once.
    EXPECT_DOUBLE_EQ(ACS_ThermalImage_getValueAt(image.get(), 2, 0).value, before);
  }
  // The literal is 0.95 rounded to a 32-bit float and widened to double. Finding it again shows
  // that none of the three refused emissivities replaced it.
  EXPECT_DOUBLE_EQ(ACS_ThermalParameters_getObjectEmissivity(params), 0.949999988079071);  // the file's f32
}

TEST(ImageApi, HumidityStoredAsPercentReadsAsAFraction) {
  CameraFixture camera;
  // The loader turns 45 percent into 0.45. The setter makes no such conversion and refuses 50.
  camera.humidity = 45.0f;
  ImagePtr image = open_bytes(fff_block(
      ByteOrder::big,
      {{0x20, 1, camera_info_record(camera)},
       {0x01, 2, raw_record(RawEncoding::uncompressed, ByteOrder::little, 4, 3, fixture_counts())}}));
  ASSERT_TRUE(image) << ACS_getLastErrorMessage();
  EXPECT_NEAR(ACS_ThermalParameters_getRelativeHumidity(ACS_ThermalImage_getThermalParameters(image.get())),
              0.45, 1e-9);
}

TEST(ImageApi, StatisticsAreAViewOfTheImageWithFirstHotAndColdPixels) {
  ImagePtr image = fixture_image();
  const ACS_ImageStatistics* stats = ACS_ThermalImage_getStatistics(image.get());
  // Asking twice gives the same pointer, which is why other tests can hold one statistics handle
  // across unit changes.
  EXPECT_EQ(stats, ACS_ThermalImage_getStatistics(image.get()));
  // Counts 17952 (x=0,y=0 and x=1,y=1) and 19256 (x=2,y=0 and x=2,y=1).
  EXPECT_EQ(ACS_ImageStatistics_getColdSpot(stats).x, 0);
  EXPECT_EQ(ACS_ImageStatistics_getColdSpot(stats).y, 0);
  EXPECT_EQ(ACS_ImageStatistics_getHotSpot(stats).x, 2);
  EXPECT_EQ(ACS_ImageStatistics_getHotSpot(stats).y, 0);
  std::vector<double> all(12);
  ACS_ThermalImage_getValues(image.get(), all.data(), all.size() * sizeof(double), nullptr);
  double sum = 0, squares = 0;
  for (double v : all) sum += v;
  const double mean = sum / 12;
  for (double v : all) squares += (v - mean) * (v - mean);
  EXPECT_NEAR(ACS_ImageStatistics_getAverage(stats).value, mean, 1e-9);
  // The sum of squares is divided by 12, the number of pixels, not by 11: this is the deviation of
  // the whole image, not an estimate from a sample.
  EXPECT_NEAR(ACS_ImageStatistics_getStandardDeviation(stats).value, std::sqrt(squares / 12), 1e-9);
  EXPECT_NEAR(ACS_ImageStatistics_getMin(stats).value, 22.93153, 1e-4);
  EXPECT_NEAR(ACS_ImageStatistics_getMax(stats).value, 30.18363, 1e-4);
}

}  // namespace
}  // namespace quarn::test
