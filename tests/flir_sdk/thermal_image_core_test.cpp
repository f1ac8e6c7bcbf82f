/*
 * Drives ThermalImage through a scripted SDK and checks what it calls, passes on, releases and
 * reports. Each test opens a scope that supplies the fake table, adjusts fake() to set sizes,
 * bytes or a failing function, then acts on an image and reads the recorded calls back. The tests
 * go from construction and lifetime to the temperature matrix, the statistics, single pixels and
 * the unit. Anything scripted to affect opening has to be set before the image is constructed,
 * since the constructor already calls the SDK.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "fake_sdk.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::FakeSdkScope;

TEST(ThermalImageConstruction, NeedsAPathOrAPositiveSize) {
  FakeSdkScope scope;
  // One positive dimension is not enough: 320x0 and 0x240 are refused just like 0x0.
  for (const auto& [w, h] : {std::pair{0, 0}, std::pair{320, 0}, std::pair{0, 240}}) {
    try {
      ThermalImage image(std::string(), w, h);
      FAIL() << "no error for " << w << "x" << h;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Provide file_path or width/height");
    }
  }
  // The arguments are checked before any SDK call, so a refused construction leaves no handle to
  // release.
  EXPECT_TRUE(fake().calls.empty());
}

TEST(ThermalImageConstruction, EmptyPathWithSizeCreatesAnEmptyImage) {
  FakeSdkScope scope;
  // An empty path counts as no path, so the size decides and the image is created, not opened from
  // a file.
  ThermalImage image(std::string(), 320, 240);
  EXPECT_EQ(fake().calls, std::vector<std::string>{"ACS_ThermalImage_create"});
  EXPECT_EQ(image.width(), 320);
  EXPECT_EQ(image.height(), 240);
}

TEST(ThermalImageConstruction, ReadsTheFileOnceAndOpensItsBytes) {
  FakeSdkScope scope;
  fake().file_bytes = {'F', 'F', 'F', 0, 1, 2, 3};
  ThermalImage image("/data/ü.jpg");
  EXPECT_EQ(fake().file_reads, std::vector<std::string>{"/data/ü.jpg"});
  // The SDK receives the bytes the wrapper read from the file, unchanged, and does not open the
  // path itself.
  EXPECT_EQ(fake().opened_bytes, fake().file_bytes);
  EXPECT_EQ(fake().calls,
            (std::vector<std::string>{"ACS_ThermalImage_alloc", "ACS_ThermalImage_openFromMemory"}));
  // Annotations and Meterlink data are taken from the bytes kept since opening; a second read
  // would show up as another entry in file_reads.
  image.get_text_annotations();
  image.get_meterlink_data();
  EXPECT_EQ(fake().file_reads.size(), 1u) << "records come from the bytes read at open";
}

TEST(ThermalImageConstruction, UnreadableFileNamesThePathAndReleasesTheImage) {
  FakeSdkScope scope;
  fake().missing_path = "/data/gone.jpg";
  try {
    ThermalImage image("/data/gone.jpg");
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Opening /data/gone.jpg: File not found (No such file or directory)");
  }
  // The handle is allocated before the file is read. A constructor that throws does not get its
  // destructor run, so the handle has to be released on the way out.
  EXPECT_EQ(fake().count("ACS_ThermalImage_free"), 1u);
  EXPECT_EQ(fake().count("ACS_ThermalImage_openFromMemory"), 0u);
}

TEST(ThermalImageConstruction, OpenErrorNamesThePathAndReleasesTheImage) {
  FakeSdkScope scope;
  fake().failing_function = "ACS_ThermalImage_openFromMemory";
  try {
    ThermalImage image("/data/x.jpg");
    FAIL();
  } catch (const FLIRSDKError& e) {
    // The message is built from the context with the path, the SDK's error text, and its details
    // and code in brackets.
    EXPECT_STREQ(e.what(), "Opening /data/x.jpg: File could not be read (details: disk on fire, code: 4)");
  }
  EXPECT_EQ(fake().count("ACS_ThermalImage_free"), 1u);
}

TEST(ThermalImageConstruction, NullFromAllocOrCreateHasItsOwnMessage) {
  FakeSdkScope scope;
  sdk().ACS_ThermalImage_alloc = []() -> ACS_ThermalImage* { return nullptr; };
  sdk().ACS_ThermalImage_create = [](int32_t, int32_t) -> ACS_ThermalImage* { return nullptr; };
  // The inner catch checks the text and rethrows, so EXPECT_THROW still sees the exception;
  // without the rethrow, the outer check would fail.
  EXPECT_THROW(
      {
        try {
          ThermalImage image("/x.jpg");
        } catch (const FLIRSDKError& e) {
          EXPECT_STREQ(e.what(), "Failed to allocate ThermalImage");
          throw;
        }
      },
      FLIRSDKError);
  try {
    // No path but a valid size leads to create, whose null result has a different message from
    // that of alloc.
    ThermalImage image(std::nullopt, 2, 2);
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Failed to create ThermalImage");
  }
}

TEST(ThermalImageLifetime, CloseReleasesEachHandleOnceAndDestructorAddsNothing) {
  FakeSdkScope scope;
  testing::install_render_fakes();
  sdk().ACS_ListIsotherm_free = [](ACS_ListIsotherm*) { fake().record("ACS_ListIsotherm_free"); };
  {
    ThermalImage image("/x.jpg");
    image.set_auto_scale(true);  // makes the colorizer
    image.close();
    // The second close, and the destructor at the end of the block, must find nothing left to
    // release.
    image.close();
    EXPECT_FALSE(image.is_open());
  }
  EXPECT_EQ(fake().count("ACS_ImageColorizer_free"), 1u);
  EXPECT_EQ(fake().count("ACS_ThermalImage_free"), 1u);
  // The colorizer goes first because it was made for this image; freeing the image before it would
  // leave the colorizer on a released handle.
  EXPECT_LT(fake().index_of("ACS_ImageColorizer_free"), fake().index_of("ACS_ThermalImage_free"));
}

TEST(ThermalImageLifetime, MovedFromImageOwnsNothing) {
  FakeSdkScope scope;
  {
    ThermalImage first("/x.jpg");
    ThermalImage second = std::move(first);
    EXPECT_FALSE(first.is_open());
    EXPECT_TRUE(second.is_open());
  }
  // Two objects are destroyed but only one owned the handle, so a second free here would mean the
  // move left the handle behind in the source.
  EXPECT_EQ(fake().count("ACS_ThermalImage_free"), 1u);
}

TEST(TemperatureMatrix, WholeImageAsksForItsRectangleAndByteSize) {
  FakeSdkScope scope;
  ThermalImage image("/x.jpg");
  const TemperatureMatrix m = image.get_temperature_matrix();
  EXPECT_EQ(fake().last_area.x, 0);
  EXPECT_EQ(fake().last_area.y, 0);
  EXPECT_EQ(fake().last_area.width, 640);
  EXPECT_EQ(fake().last_area.height, 480);
  // The size is given in bytes, not elements: 640 * 480 doubles of 8 bytes make 2457600.
  EXPECT_EQ(fake().last_buffer_size, 2457600u);
  EXPECT_EQ(m.rows(), 480);
  EXPECT_EQ(m.cols(), 640);
}

TEST(TemperatureMatrix, ZeroHeightMeansTheImageHeight) {
  FakeSdkScope scope;
  ThermalImage image("/x.jpg");
  fake().values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const TemperatureMatrix m = image.get_temperature_matrix(10, 20, 5, 0);
  EXPECT_EQ(fake().last_area.x, 10);
  EXPECT_EQ(fake().last_area.y, 20);
  EXPECT_EQ(fake().last_area.width, 5);
  // Height 0 becomes the full image height, 480, and not the 460 rows left below y = 20; the start
  // row is not subtracted.
  EXPECT_EQ(fake().last_area.height, 480);
  // With a width of 5, element (1, 2) is at 1 * 5 + 2 = 7, where the scripted values hold 8.
  EXPECT_EQ(m.at(1, 2), 8.0) << "element (r, c) is buffer[r * width + c]";
}

TEST(TemperatureMatrix, SdkErrorRaisesWithContext) {
  FakeSdkScope scope;
  ThermalImage image("/x.jpg");
  fake().failing_function = "ACS_ThermalImage_getValues";
  EXPECT_THROW(image.get_temperature_matrix(), FLIRSDKError);
}

// The engine's statistics as they are: no matrix crosses the boundary.
TEST(Statistics, TheEnginesValuesWithoutReadingTheMatrix) {
  FakeSdkScope scope;
  fake().invalid_pixels = 7;
  ThermalImage image("/x.jpg");
  const ImageStatistics s = image.get_statistics();
  EXPECT_EQ(s.min_temp, 1.0);
  EXPECT_EQ(s.max_temp, 4.0);
  EXPECT_EQ(s.avg_temp, 2.5);
  EXPECT_EQ(s.std_dev, 1.118);
  EXPECT_EQ(s.hot_spot, (IntPair{1, 2}));
  EXPECT_EQ(s.cold_spot, (IntPair{3, 4}));
  EXPECT_EQ(s.invalid_pixels, 7u);
  // Counts the matrix reads and expects none, so the figures must be the engine's own and not
  // computed from pixels.
  EXPECT_EQ(std::count(fake().calls.begin(), fake().calls.end(), "ACS_ThermalImage_getValues"), 0);
}

TEST(Statistics, NoPixelWithATemperatureGivesNaNValuesAndNoFailure) {
  FakeSdkScope scope;
  fake().width = 2;
  fake().height = 1;
  fake().failing_function = "ACS_ThermalImage_getStatistics";
  // This one code is taken as an answer and not as a failure: the temperatures become NaN and all
  // 2 * 1 pixels count as invalid.
  fake().failing_code = ACS_ERR_NO_DATA;  // what the engine says then
  ThermalImage image("/x.jpg");
  const ImageStatistics s = image.get_statistics();
  EXPECT_TRUE(std::isnan(s.min_temp));
  EXPECT_TRUE(std::isnan(s.avg_temp));
  EXPECT_EQ(s.invalid_pixels, 2u);
}

TEST(Statistics, SdkErrorAfterTheStatisticsCallRaises) {
  FakeSdkScope scope;
  // Unlike the no-data code above, the fake's default failure is a real error and must be raised
  // with its context.
  fake().failing_function = "ACS_ThermalImage_getStatistics";
  ThermalImage image("/x.jpg");
  try {
    image.get_statistics();
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("getStatistics: ", 0), 0u) << e.what();
  }
}

TEST(Temperatures, RejectedPixelNamesItsCoordinates) {
  FakeSdkScope scope;
  ThermalImage image("/x.jpg");
  EXPECT_EQ(image.get_temperature_at(1, 1), 21.5);
  fake().failing_function = "ACS_ThermalImage_getValueAt";
  try {
    image.get_temperature_at(3, 7);
    FAIL();
  } catch (const FLIRSDKError& e) {
    // The coordinates appear in the order they were passed, (3, 7), so a caller can tell which
    // pixel was refused.
    EXPECT_EQ(std::string(e.what()).rfind("getValueAt(3, 7): ", 0), 0u) << e.what();
  }
}

TEST(Temperatures, UnitPassesAsItsCode) {
  FakeSdkScope scope;
  ThermalImage image("/x.jpg");
  image.set_temperature_unit(TemperatureUnit::FAHRENHEIT);
  EXPECT_EQ(fake().last_int_arg, 1);
  // The getter returns the SDK's integer code and not the enumerator, hence the comparison with 1.
  EXPECT_EQ(image.get_temperature_unit(), 1);
}

}  // namespace
}  // namespace flir_sdk
