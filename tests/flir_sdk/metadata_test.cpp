/*
 * Checks what ThermalImage reports and writes besides temperatures: camera information, voice
 * notes, GPS, thermal parameters, saving, file records and engine warnings. The fixture replaces
 * entries of the sdk() function table with lambdas that return fixed data, and several of them log
 * their call through fake(). A test overrides further entries, or names a call in failing_function
 * to make it fail, with failing_code choosing the error. The lambdas have to be free of captures,
 * so values that change during a test live in static or namespace variables. Counts of logged free
 * calls show that objects are released even when an error is raised.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "embedded_photo_fixture.h"
#include "fake_sdk.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::handle;

// Both voice variables keep their values from one test to the next, so a test that reads voice
// data has to set them first.
int32_t voice_format = 0;
// SIZE_MAX means there is no annotation object at all, 0 an object without data. Any other size
// must not exceed the 3 bytes of kVoiceBytes.
size_t voice_size = 0;
const uint8_t kVoiceBytes[] = {1, 2, 3};

class MetadataTest : public ::testing::Test {
 protected:
  MetadataTest() {
    SdkApi& api = sdk();
    api.ACS_ThermalImage_getCameraInformation = [](const ACS_ThermalImage*) {
      // Logging under this name is also what lets failing_function mark the call as failed. The
      // handle is returned all the same, so a test can combine an error with an object that needs
      // freeing.
      fake().record("getCameraInformation");
      return handle<ACS_Image_CameraInformation>(40);
    };
    api.ACS_Image_CameraInformation_free = [](ACS_Image_CameraInformation*) {
      fake().record("freeCameraInfo");
    };
    api.ACS_Image_CameraInformation_getProgramVersion =
        [](const ACS_Image_CameraInformation*) -> const char* { return "Writer 5.0"; };
    api.ACS_Image_CameraInformation_getModelName = [](const ACS_Image_CameraInformation*) -> const char* {
      return "FLIR E54";
    };
    api.ACS_Image_CameraInformation_getSerialNumber = [](const ACS_Image_CameraInformation*) -> const char* {
      // A null text must come out as an empty string.
      return nullptr;
    };
    api.ACS_Image_CameraInformation_getLens = [](const ACS_Image_CameraInformation*) -> const char* {
      return "FOL18";
    };
    api.ACS_Image_CameraInformation_getFilter = [](const ACS_Image_CameraInformation*) -> const char* {
      // Not valid UTF-8, so the reader has to replace the byte.
      return "\xFF";
    };
    api.ACS_Image_CameraInformation_getRangeMin = [](const ACS_Image_CameraInformation*) {
      return ACS_ThermalValue{-20, 0, 1};
    };
    api.ACS_Image_CameraInformation_getRangeMax = [](const ACS_Image_CameraInformation*) {
      return ACS_ThermalValue{120, 0, 1};
    };
    api.ACS_Image_CameraInformation_getHorizontalFoV = [](const ACS_Image_CameraInformation*) {
      return uint16_t{24};
    };
    api.ACS_Image_CameraInformation_getFocalLength = [](const ACS_Image_CameraInformation*) { return 17.5f; };
    api.ACS_ThermalImage_getVoiceAnnotation = [](const ACS_ThermalImage*) -> ACS_VoiceAnnotation* {
      // The other voice lambdas ignore the pointer they get, so the handle needs no real object
      // behind it.
      return voice_size == SIZE_MAX ? nullptr : handle<ACS_VoiceAnnotation>(41);
    };
    api.ACS_VoiceAnnotation_dataSize = [](const ACS_VoiceAnnotation*) { return voice_size; };
    api.ACS_VoiceAnnotation_format = [](const ACS_VoiceAnnotation*) { return voice_format; };
    api.ACS_VoiceAnnotation_data = [](const ACS_VoiceAnnotation*) -> const uint8_t* { return kVoiceBytes; };
    api.ACS_VoiceAnnotation_free = [](ACS_VoiceAnnotation*) { fake().record("freeVoice"); };
  }
  testing::FakeSdkScope scope_;
};

TEST_F(MetadataTest, CameraInfoFallsBackToTheProgramVersionAndFreesTheObject) {
  ThermalImage image("/no/such/file.jpg");
  const auto info = image.get_camera_info();
  ASSERT_TRUE(info);
  // The file offers no firmware text of its own here, so the program version takes its place.
  EXPECT_EQ(info->firmware, "Writer 5.0");
  EXPECT_EQ(info->model, "FLIR E54");
  EXPECT_EQ(info->serial, "");
  EXPECT_EQ(info->filter, "\xEF\xBF\xBD");
  EXPECT_EQ(info->range_max, 120.0);
  EXPECT_EQ(info->fov, 24);
  EXPECT_EQ(info->focal_length, 17.5f);
  EXPECT_EQ(fake().count("freeCameraInfo"), 1u);
}

TEST_F(MetadataTest, CameraInfoErrorStillFreesTheObject) {
  // The fixture still returns an object along with the error, so it must be freed before the
  // exception leaves get_camera_info.
  fake().failing_function = "getCameraInformation";
  ThermalImage image("/x.jpg");
  EXPECT_THROW(image.get_camera_info(), FLIRSDKError);
  EXPECT_EQ(fake().count("freeCameraInfo"), 1u);
}

TEST_F(MetadataTest, FirmwareFromTheEmbeddedJpegWins) {
  // The explicit length 4 keeps the closing NUL in the stored text; without it the string would
  // stop at "9.1". The NUL must not show up in the firmware.
  const std::vector<uint8_t> bytes = testing::flir_jpeg(
      testing::fff_with_photo(testing::exif_photo(true, {{0x131, 2, std::string("9.1\0", 4)}})));
  // Has to be set before the image is made, because the bytes are parsed at open.
  fake().file_bytes = bytes;
  ThermalImage image("/data/firmware_probe.jpg");
  EXPECT_EQ(image.get_camera_info()->firmware, "9.1");
  EXPECT_EQ(image.get_camera_info()->firmware, "9.1");
  EXPECT_EQ(fake().file_reads.size(), 1u) << "parsed once at open, not per call";
  EXPECT_EQ(fake().opened_bytes, bytes) << "the engine opens the same bytes";
}

TEST_F(MetadataTest, CameraInfoFailureWithoutObjectIsAnErrorButNoDataIsAbsence) {
  // Returns null in both halves of the test, so only the error code can tell a failure from
  // missing data.
  sdk().ACS_ThermalImage_getCameraInformation = [](const ACS_ThermalImage*) -> ACS_Image_CameraInformation* {
    fake().record("getCameraInformation");
    return nullptr;
  };
  ThermalImage image("/x.jpg");
  fake().failing_function = "getCameraInformation";
  EXPECT_THROW(image.get_camera_info(), FLIRSDKError);
  // Same null pointer, but this code says that there is nothing to report, so the result is empty
  // and nothing is thrown.
  fake().failing_code = ACS_ERR_NO_DATA;
  EXPECT_FALSE(image.get_camera_info());
}

TEST_F(MetadataTest, NoInformationObjectIsAbsentWithoutCheck) {
  // Logs nothing and sets no error, so the null pointer alone has to mean absence.
  sdk().ACS_ThermalImage_getCameraInformation = [](const ACS_ThermalImage*) -> ACS_Image_CameraInformation* {
    return nullptr;
  };
  ThermalImage image("/x.jpg");
  EXPECT_FALSE(image.get_camera_info());
}

TEST_F(MetadataTest, VoiceFormatsAndAbsence) {
  ThermalImage image("/x.jpg");
  voice_size = 3;
  voice_format = 7;
  // The two getters treat a format they don't know differently: the info keeps its number, the
  // data only says "unknown".
  EXPECT_EQ(image.get_voice_annotation_info()->format, "format_7");
  EXPECT_EQ(image.get_voice_annotation_data()->format, "unknown");
  voice_format = 1;
  EXPECT_EQ(image.get_voice_annotation_info()->format, "MP3");
  EXPECT_EQ(image.get_voice_annotation_data()->data, (std::vector<uint8_t>{1, 2, 3}));
  voice_size = 0;
  EXPECT_FALSE(image.get_voice_annotation_info());
  EXPECT_FALSE(image.get_voice_annotation_data());
  // Three settings with two getters each make six objects, including the two whose data was empty.
  EXPECT_EQ(fake().count("freeVoice"), 6u) << "freed in every case once obtained";
  // Now no object is returned, so the getter has to stop before asking for a size.
  voice_size = SIZE_MAX;
  EXPECT_FALSE(image.get_voice_annotation_info());
}

TEST_F(MetadataTest, GpsNeedsValidFlagAndFailuresAreErrors) {
  static bool valid;
  sdk().ACS_ThermalImage_getGpsInformation = [](const ACS_ThermalImage*) {
    fake().record("getGps");
    // Value initialisation sets the fields not assigned below to zero, so no stray contents reach
    // the reader.
    ACS_GpsInformation gps{};
    gps.isValid = valid;
    gps.latitude = 59.3;
    gps.latitudeRef = 'N';
    gps.altitude = 12.5f;
    return gps;
  };
  ThermalImage image("/x.jpg");
  valid = true;
  ASSERT_TRUE(image.get_gps_info());
  EXPECT_EQ(image.get_gps_info()->latitude_ref, 'N');
  EXPECT_EQ(image.get_gps_info()->altitude, 12.5f);
  valid = false;
  EXPECT_FALSE(image.get_gps_info());
  // The flag is valid again, so the absence expected next can come only from the error code.
  valid = true;
  fake().failing_function = "getGps";
  fake().failing_code = ACS_ERR_NO_DATA;  // no GPS record: absent
  EXPECT_FALSE(image.get_gps_info());
  fake().failing_code = ACS_ERR_CORRUPT;  // any other error: a failure
  EXPECT_THROW(image.get_gps_info(), FLIRSDKError);
}

TEST_F(MetadataTest, ParametersReadInOrderAndSettersPassUnitZero) {
  static ACS_ThermalValue reflected{};
  sdk().ACS_ThermalImage_getThermalParameters = [](ACS_ThermalImage*) {
    fake().record("getThermalParameters");
    return handle<ACS_ThermalParameters>(42);
  };
  sdk().ACS_ThermalParameters_getObjectDistance = [](const ACS_ThermalParameters*) { return 2.0; };
  sdk().ACS_ThermalParameters_getObjectEmissivity = [](const ACS_ThermalParameters*) { return 0.95; };
  sdk().ACS_ThermalParameters_getObjectReflectedTemperature = [](const ACS_ThermalParameters*) {
    // The unit field is 2, yet 20.0 is expected back below: the getter hands on the number without
    // converting it.
    return ACS_ThermalValue{20.0, 2, 1};
  };
  sdk().ACS_ThermalParameters_getRelativeHumidity = [](const ACS_ThermalParameters*) { return 0.5; };
  sdk().ACS_ThermalParameters_getAtmosphericTemperature = [](const ACS_ThermalParameters*) {
    return ACS_ThermalValue{14.0, 0, 1};
  };
  sdk().ACS_ThermalParameters_getAtmosphericTransmission = [](const ACS_ThermalParameters*) { return 0.99; };
  sdk().ACS_ThermalParameters_getExternalOpticsTemperature = [](const ACS_ThermalParameters*) {
    return ACS_ThermalValue{21.0, 0, 1};
  };
  sdk().ACS_ThermalParameters_getExternalOpticsTransmission = [](const ACS_ThermalParameters*) {
    return 1.0;
  };
  sdk().ACS_ThermalParameters_setObjectReflectedTemperature = [](ACS_ThermalParameters*, ACS_ThermalValue v) {
    fake().record("setObjectReflectedTemperature");
    reflected = v;
  };
  ThermalImage image("/x.jpg");
  const ThermalParameters p = image.get_thermal_parameters();
  EXPECT_EQ(p.distance, 2.0);
  EXPECT_EQ(p.emissivity, 0.95);
  EXPECT_EQ(p.reflected_temp, 20.0);
  EXPECT_EQ(p.humidity, 0.5);
  EXPECT_EQ(p.atmospheric_temp, 14.0);
  EXPECT_EQ(p.atmospheric_transmission, 0.99);
  EXPECT_EQ(p.ext_optics_temp, 21.0);
  EXPECT_EQ(p.ext_optics_transmission, 1.0);
  image.set_temperature_unit(TemperatureUnit::KELVIN);
  // In Celsius this would be 20. The setter neither converts the number nor lets the unit field
  // follow the image's unit, so 293.15 arrives with unit 0.
  image.set_reflected_temperature(293.15);
  EXPECT_EQ(reflected.value, 293.15);
  EXPECT_EQ(reflected.unit, 0);
  fake().failing_function = "setObjectReflectedTemperature";
  try {
    image.set_reflected_temperature(1.0);
    FAIL();
  } catch (const FLIRSDKError& e) {
    // rfind from position 0 can match only at the start, so this tests for a prefix and leaves the
    // engine's part of the message open.
    EXPECT_EQ(std::string(e.what()).rfind("setObjectReflectedTemperature: ", 0), 0u);
  }
}

TEST_F(MetadataTest, SaveUsesTheGivenFormatOnlyAndNamesThePathOnFailure) {
  // Starts at a value neither format uses, so the 0 expected first must have been passed by a
  // call.
  static int32_t format = -1;
  sdk().ACS_ThermalImage_saveAs = [](ACS_ThermalImage*, const ACS_NativeChar*, int32_t f) {
    fake().record("saveAs");
    format = f;
  };
  ThermalImage image("/x.jpg");
  // The extension says FFF but no format is given, so the default 0 must be passed. The next save
  // has it the other way round, a .jpg name with format 1.
  image.save("/out/IMAGE.FFF");
  EXPECT_EQ(format, 0);
  EXPECT_EQ(fake().last_native_path, "/out/IMAGE.FFF");
  image.save("/out/a.jpg", FileFormat::FFF);
  EXPECT_EQ(format, 1);
  fake().failing_function = "saveAs";
  try {
    image.save("/out/b.jpg");
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("saveAs /out/b.jpg: ", 0), 0u) << e.what();
  }
  // One native path for each of the three saves, including the one that failed.
  EXPECT_EQ(fake().count("ACS_NativeString_free"), 3u);
  EXPECT_TRUE(image.is_open());
}

TEST_F(MetadataTest, SaveWithOverlayRendersOnceFromAFreshColorizer) {
  testing::install_render_fakes();
  // Static so that the lambda can store the pointer without capturing. It is only compared
  // afterwards, not read through.
  static const ACS_ImageBuffer* overlay = nullptr;
  sdk().ACS_ThermalImage_saveAsWithOverlay = [](ACS_ThermalImage*, const ACS_NativeChar*,
                                                const ACS_ImageBuffer* o, int32_t) {
    fake().record("saveAsWithOverlay");
    overlay = o;
  };
  ThermalImage image("/x.jpg");
  image.save_with_overlay("/out/v.jpg");
  EXPECT_EQ(fake().auto_scale_calls, std::vector<bool>{true});
  EXPECT_EQ(fake().count("ACS_Renderer_update"), 1u);
  // The overlay handed over is the render fakes' picture, so the saved overlay is the one that was
  // just rendered.
  EXPECT_EQ(overlay, handle<ACS_ImageBuffer>(13));
}

TEST_F(MetadataTest, FffRecordsAreEmptyWithoutFileOrRecords) {
  // Made from a size and not from a file, so there are no records to look in and no source format
  // to report.
  ThermalImage by_size(std::nullopt, 4, 4);
  EXPECT_TRUE(by_size.get_text_annotations().empty());
  EXPECT_TRUE(by_size.get_meterlink_data().empty());
  EXPECT_FALSE(by_size.is_recording());
  EXPECT_FALSE(by_size.source_format());
  ThermalImage plain("/x.fff");  // "FFF\0" and nothing more
  EXPECT_TRUE(plain.get_text_annotations().empty());
  EXPECT_TRUE(plain.get_meterlink_data().empty());
  EXPECT_EQ(plain.source_format(), FileFormat::FFF);
}

TEST_F(MetadataTest, WarningsAreTheEngineLinesOneEach) {
  ThermalImage image("/x.jpg");
  EXPECT_TRUE(image.warnings().empty());
  // The engine gives one text with a line break between warnings; two entries must come out of it.
  fake().warnings_text = "record 0x20 fails its CRC-32 check\nno pixel has a temperature";
  EXPECT_EQ(image.warnings(),
            (std::vector<std::string>{"record 0x20 fails its CRC-32 check", "no pixel has a temperature"}));
  // Two calls so far, and the empty text of the first had to be freed as well.
  EXPECT_EQ(fake().count("ACS_String_free"), 2u);
  fake().failing_function = "ACS_ThermalImage_getWarnings";
  EXPECT_THROW(image.warnings(), FLIRSDKError);
}

}  // namespace
}  // namespace flir_sdk
