// info over an engine whose calls fail: every failed section is named and the
// command exits 1, while the JSON still describes what could be read.
#include <gtest/gtest.h>

#include <fstream>

#include "commands.h"
#include "flir_sdk/image_file.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"
#include "info_json.h"
#include "tool_runner.h"

namespace quarn_tool {
namespace {

// An engine that can open and size an image and nothing else: every other
// function is the throwing stand-in of a function the library lacks.
class BareEngine {
 public:
  // The reader hands the same four bytes to any path, so no test needs a real image. api_ and
  // files_ are constructed before this body fills in the function table.
  BareEngine() : files_([](const std::string&) { return std::vector<uint8_t>{'F', 'F', 'F', 0}; }) {
    flir_sdk::SdkApi& api = flir_sdk::sdk();
    api.ACS_getLastError = [] { return ACS_Error{0, nullptr}; };
    // A made-up handle that is not null. No function set here reads through it, and the free below
    // does nothing, so it never reaches an allocator.
    api.ACS_ThermalImage_alloc = [] { return reinterpret_cast<ACS_ThermalImage*>(16); };
    api.ACS_ThermalImage_openFromMemory = [](ACS_ThermalImage*, const uint8_t*, size_t) {};
    api.ACS_ThermalImage_free = [](ACS_ThermalImage*) {};
    api.ACS_ThermalImage_setTemperatureUnit = [](ACS_ThermalImage*, int32_t) {};
    api.ACS_ThermalImage_getWidth = [](const ACS_ThermalImage*) { return 4; };
    api.ACS_ThermalImage_getHeight = [](const ACS_ThermalImage*) { return 3; };
  }

 private:
  flir_sdk::ScopedSdkApi api_;
  flir_sdk::ScopedFileReader files_;
};

TEST(InfoFailures, EachFailedSectionIsNamedAndComesOutEmpty) {
  // engine is declared before image and so outlives it: the functions it sets are still there when
  // image is destroyed.
  BareEngine engine;
  flir_sdk::ThermalImage image("/data/x.jpg");
  std::vector<std::string> failures;
  const Json info = image_info("/data/x.jpg", image, failures);
  std::vector<std::string> sections;
  // Each failure starts with its section and a colon; the list is compared whole, so a missing,
  // extra or reordered section fails the test.
  for (const std::string& f : failures) sections.push_back(f.substr(0, f.find(':')));
  EXPECT_EQ(sections, (std::vector<std::string>{"date_taken", "camera", "parameters", "statistics", "palette",
                                                "span", "gps", "measurements", "isotherms", "warnings"}));
  EXPECT_NE(failures[1].find("ACS_ThermalImage_getCameraInformation"), std::string::npos) << failures[1];
  // The ten failed sections come out as seven nulls and three empty arrays: lists stay lists.
  for (const char* null : {"date_taken", "palette", "span", "camera", "parameters", "statistics", "gps"})
    EXPECT_TRUE(info.at(null).is_null()) << null;
  for (const char* empty : {"measurements", "isotherms", "warnings"})
    EXPECT_EQ(info.at(empty), Json::array()) << empty;
  EXPECT_EQ(info.at("width"), 4);
}

TEST(InfoFailures, TheCommandExitsOne) {
  BareEngine engine;
  const auto dir = quarn_tool_test::scratch_dir("info_failures");
  const auto file = dir / "x.jpg";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // command runs.
  std::ofstream(file) << "FFF";
  Options options;
  options.command = "info";
  options.files = {file.string()};
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // run_info is called in this process because the functions set by BareEngine would not reach a
  // tool started by run_tool.
  const int code = run_info(options);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("quarn-thermal: " + file.string() + ": statistics: "), std::string::npos) << err;
  EXPECT_TRUE(nlohmann::json::parse(out).at("statistics").is_null()) << out;
}

}  // namespace
}  // namespace quarn_tool
