// Cameras live in a module of the engine's own (libatlas_c_sdk_cameras.so,
// beside libatlas_c_sdk.so), loaded on the first camera call. Each case runs
// in a fresh process (a death test in the threadsafe style runs this program
// anew), so what the process has mapped is what the case's own calls loaded.
// The case that opens cameras is a Loopback suite: ctest runs it in a
// loopback-only network namespace.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "flir_sdk/camera_discovery.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/sdk_loader.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/sequence_recorder.h"
#include "flir_sdk/thermal_image.h"
#include "loopback_fixture.h"

namespace flir_sdk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEngineFile = "libatlas_c_sdk.so";
constexpr const char* kModuleFile = "libatlas_c_sdk_cameras.so";

// The mapped files of the process whose names contain `part`.
std::set<std::string> mapped_files(const std::string& part) {
  std::set<std::string> found;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const auto path = line.find('/');
    if (path != std::string::npos && line.find(part, path) != std::string::npos)
      found.insert(line.substr(path));
  }
  return found;
}

// What only cameras need: the module and the libraries it brings.
std::set<std::string> camera_stack_mapped() {
  std::set<std::string> found;
  for (const char* part : {kModuleFile, "libaravis", "libglib-2.0", "libgio-2.0", "libusb-1.0", "libcrypto"})
    found.merge(mapped_files(part));
  return found;
}

std::string listed(const std::set<std::string>& files) {
  std::string text;
  for (const auto& file : files) text += " " + file;
  return text.empty() ? " (none)" : text;
}

bool contains(const char* text, const std::string& part) {
  return text != nullptr && std::string(text).find(part) != std::string::npos;
}

fs::path scratch(const std::string& name) {
  const char* tmp = std::getenv("QUARN_TEST_TMP");
  const fs::path dir =
      fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "camera_module_loading" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The checks of a case's child process: it cannot use the test's assertions,
// so it tells its problems on the error output (which the parent shows) and
// exits with 1 when there were any.
class ChildReport {
 public:
  void expect(bool holds, const std::string& problem) {
    if (!holds) problems_ += problem + "\n";
  }
  [[noreturn]] void finish() {
    std::fputs(problems_.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(problems_.empty() ? 0 : 1);
  }

 private:
  std::string problems_;
};

// Runs `child` (which ends the process) in a fresh process; it must report
// no problem.
#define EXPECT_CHILD_REPORTS_NO_PROBLEM(child)            \
  do {                                                    \
    GTEST_FLAG_SET(death_test_style, "threadsafe");       \
    EXPECT_EXIT(child, ::testing::ExitedWithCode(0), ""); \
  } while (false)

// Opening, reading, rendering and saving stills and recordings.
[[noreturn]] void work_with_files_only() {
  ChildReport report;
  try {
    initialize_sdk();
    const fs::path dir = scratch("files");
    ThermalImage::create(64, 48).save((dir / "created.jpg").string());
    ThermalImage still((dir / "created.jpg").string());
    report.expect(still.width() == 64, "the saved still did not reopen at its size");
    report.expect(still.get_statistics().max_temp > 0.0, "the saved still has no temperatures");
    report.expect(!still.render_to_picture().bytes.empty(), "the saved still renders nothing");
    {
      SequenceRecorder recorder;
      recorder.start((dir / "recorded.seq").string());
      recorder.add_image(still);
      recorder.add_image(still);
      recorder.stop();
    }
    SequencePlayer player((dir / "recorded.seq").string());
    report.expect(player.frame_count() == 2, "the recording does not hold its 2 frames");
    report.expect(player.get_frame(1)->get_temperature_matrix().values().size() == 64u * 48u,
                  "the recording's frame has no temperatures");
  } catch (const std::exception& e) {
    report.expect(false, std::string("working with files failed: ") + e.what());
  }
  report.expect(!mapped_files(kEngineFile).empty(), "the engine is not mapped");
  report.expect(camera_stack_mapped().empty(),
                "mapped after working with files only:" + listed(camera_stack_mapped()));
  report.finish();
}

TEST(CameraModuleLoading, FilesNeverLoadIt) {
  EXPECT_CHILD_REPORTS_NO_PROBLEM(work_with_files_only());
}

// The engine without its module beside it: every camera call fails through
// the last error (set by that call, naming the module and the loader's
// reason) with the function's failure value, nothing crashes, and files work.
[[noreturn]] void call_cameras_without_the_module() {
  ChildReport report;
  try {
    const fs::path sdk_dir = scratch("engine_alone");
    fs::create_directories(sdk_dir / "lib");
    fs::copy_file(_find_sdk_dir() / "lib" / kEngineFile, sdk_dir / "lib" / kEngineFile);
    _load_sdk(sdk_dir);
    const std::string module_path = (sdk_dir / "lib" / kModuleFile).string();

    struct Case {
      const char* call;
      std::function<bool()> failed;  // the call returned its failure value
    };
    const Case cases[] = {
        {"ACS_Camera_alloc", [] { return sdk().ACS_Camera_alloc() == nullptr; }},
        {"ACS_Discovery_alloc", [] { return sdk().ACS_Discovery_alloc() == nullptr; }},
        {"ACS_Identity_fromIpAddress",
         [] { return sdk().ACS_Identity_fromIpAddress("127.0.0.2") == nullptr; }},
        {"ACS_Stream_isThermal", [] { return !sdk().ACS_Stream_isThermal(nullptr); }},
        {"ACS_Camera_authenticate",
         [] {
           return sdk().ACS_Camera_authenticate(nullptr, nullptr, "/tmp", "a", "b", 0).authenticationStatus ==
                  ACS_AUTH_STATUS_UNKNOWN;
         }},
        {"ACS_Camera_alloc (again)", [] { return sdk().ACS_Camera_alloc() == nullptr; }},
    };
    for (const Case& c : cases) {
      // A file call first clears the last error: what follows is the camera call's own.
      ACS_ThermalImage* image = sdk().ACS_ThermalImage_alloc();
      report.expect(image != nullptr && sdk().ACS_getLastErrorCode() == ACS_SUCCESS,
                    std::string("a file call failed before ") + c.call);
      sdk().ACS_ThermalImage_free(image);
      report.expect(c.failed(), std::string(c.call) + " did not return its failure value");
      const char* message = sdk().ACS_getLastErrorMessage();
      report.expect(sdk().ACS_getLastErrorCode() == ACS_ERR_NOT_IMPLEMENTED,
                    std::string(c.call) + " left code " + std::to_string(sdk().ACS_getLastErrorCode()));
      report.expect(contains(message, module_path) && contains(message, "No such file"),
                    std::string(c.call) + " told: " + (message ? message : "(nothing)"));
    }
    bool refused = false;
    try {
      CameraDiscovery discovery;
    } catch (const FLIRSDKError&) {
      refused = true;
    }
    report.expect(refused, "the access layer made a discovery without the module");
    report.expect(ThermalImage::create(8, 8).get_statistics().max_temp > 0.0,
                  "files stopped working after the camera calls failed");
  } catch (const std::exception& e) {
    report.expect(false, std::string("unexpected failure: ") + e.what());
  }
  report.expect(camera_stack_mapped().empty(), "mapped without the module:" + listed(camera_stack_mapped()));
  report.finish();
}

TEST(CameraModuleLoading, WithoutTheModuleCameraCallsFailCleanly) {
  EXPECT_CHILD_REPORTS_NO_PROBLEM(call_cameras_without_the_module());
}

class LoopbackCameraModule : public testing::LoopbackAccessLayer {
 protected:
  // The first camera call loads the module; cameras then work, and an error
  // the module sets is the thread's last error as the engine reads it.
  [[noreturn]] void make_the_first_camera_calls() {
    ChildReport report;
    report.expect(camera_stack_mapped().empty(),
                  "mapped before any camera call:" + listed(camera_stack_mapped()));
    report.expect(sdk().ACS_Identity_fromIpAddress("no address") == nullptr,
                  "an identity was made of a malformed address");
    const char* message = sdk().ACS_getLastErrorMessage();
    report.expect(
        sdk().ACS_getLastErrorCode() == ACS_ERR_INVALID_ARGUMENT && contains(message, "no address"),
        std::string("the module's error did not reach the engine: ") + (message ? message : "(nothing)"));
    report.expect(mapped_files(kModuleFile).size() == 1 && !mapped_files("libaravis").empty(),
                  "after the first camera call:" + listed(camera_stack_mapped()));
    try {
      report.expect(static_cast<bool>(find_emulated_camera()), "discovery found no emulated camera");
    } catch (const std::exception& e) {
      report.expect(false, std::string("discovery failed: ") + e.what());
    }
    report.finish();
  }
};

TEST_F(LoopbackCameraModule, FirstCameraCallLoadsIt) {
  EXPECT_CHILD_REPORTS_NO_PROBLEM(make_the_first_camera_calls());
}

}  // namespace
}  // namespace flir_sdk
