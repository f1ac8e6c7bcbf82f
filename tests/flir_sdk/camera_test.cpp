// Camera over a scripted engine: connecting and its wait, the disconnect
// callback, authentication defaults, streams and closing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "camera_fakes.h"
#include "fake_sdk.h"
#include "flir_sdk/camera.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_values.h"

namespace flir_sdk {
namespace {

namespace fs = std::filesystem;
using testing::camera_fake;
using testing::fake;
using testing::FakeSdkScope;
using testing::handle;

// The scope member is built with the fixture, before SetUp runs, so the camera fakes are installed
// on a table that already has its basic entries and live state behind it. The scope dies after the
// test body, so a Camera local to a test is destroyed while the fake engine still answers.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_camera_fakes(); }

  // Removes the folder left by an earlier run and does not create it again, so a test that expects
  // the folder to exist afterwards proves that the code under test made it.
  static fs::path scratch(const std::string& name) {
    const char* tmp = std::getenv("QUARN_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "camera_test" / name;
    fs::remove_all(dir);
    return dir;
  }

  FakeSdkScope scope;
  const ACS_Identity* identity = handle<ACS_Identity>(62);
};

TEST_F(CameraTest, AllocationFailureIsReported) {
  // Must be set before the constructor runs, since that is where the allocation takes place and
  // where the error is expected.
  camera_fake().camera_null = true;
  try {
    Camera camera;
    FAIL() << "expected FLIRSDKError";
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Failed to allocate Camera");
  }
}

// A camera that connects at once costs one question and no wait; without a
// function of the caller the SDK still gets a callback, which does nothing.
TEST_F(CameraTest, ConnectReturnsAtOnceAndAlwaysPassesACallback) {
  Camera camera;
  const auto begin = std::chrono::steady_clock::now();
  camera.connect(identity);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, Camera::kConnectWait);
  EXPECT_EQ(fake().count("ACS_Camera_isConnected"), 1u);
  EXPECT_EQ(camera_fake().connect_reserved, nullptr);
  EXPECT_EQ(camera_fake().connect_reserved2, nullptr);
  ASSERT_NE(camera_fake().on_disconnected, nullptr);
  // Called by hand the way an engine would call it, with a null detail and the context given at
  // connect. The default callback must cope with both and leave the connection state alone.
  camera_fake().on_disconnected(ACS_Error{ACS_ERR_INTERNAL, nullptr}, camera_fake().disconnect_context);
  EXPECT_TRUE(camera.is_connected());
}

TEST_F(CameraTest, ADisconnectionReachesTheCallerFromTheEngineThread) {
  std::thread::id reported_on;
  int32_t reported_code = 0;
  Camera camera;
  camera.connect(identity, [&](ACS_Error error) {
    reported_on = std::this_thread::get_id();
    reported_code = error.code;
  });
  // Copied on the test's thread, so the engine thread reads a local object and never touches the
  // shared fake.
  const testing::CameraFake engine = camera_fake();
  // The join makes the plain variables written by the callback safe to read afterwards, and keeps
  // the objects captured by reference alive while it runs.
  std::thread([&] {
    engine.on_disconnected(ACS_Error{ACS_ERR_FILE_READ, nullptr}, engine.disconnect_context);
  }).join();
  EXPECT_EQ(reported_code, ACS_ERR_FILE_READ);
  // The callback runs on the thread that reports the disconnection. It is not handed over to the
  // thread that called connect, so callers must do their own locking.
  EXPECT_NE(reported_on, std::this_thread::get_id());
}

// A camera that never connects: connect waits out its deadline, cancels the
// connect, and names the reason the engine gave, kept from the connect call
// when later calls cleared it.
TEST_F(CameraTest, ConnectGivesUpAtItsDeadlineAndCancels) {
  camera_fake().connected_after_checks = 0;
  fake().failing_function = "ACS_Camera_connect";
  fake().failing_code = ACS_ERR_FILE_READ;
  fake().error_detail = "no camera answers at 127.0.0.9";
  Camera camera;
  const auto begin = std::chrono::steady_clock::now();
  try {
    camera.connect(identity);
    FAIL() << "expected FLIRSDKError";
  } catch (const FLIRSDKError& e) {
    // Detail and code both come from the failed connect call: ACS_ERR_FILE_READ is the 4 at the
    // end. Had the error been read only after the wait, the later successful calls would have left
    // nothing to report.
    EXPECT_EQ(std::string(e.what()), "Camera connect failed: no camera answers at 127.0.0.9 (code 4)");
  }
  EXPECT_GE(std::chrono::steady_clock::now() - begin, Camera::kConnectWait);
  EXPECT_EQ(fake().count("ACS_Camera_disconnect"), 1u);
}

// The camera answers just after the deadline (as one at 2.1 s would): the
// connect was reported failed, so it must not connect after all.
TEST_F(CameraTest, ACameraAnsweringAfterTheDeadlineDoesNotConnect) {
  camera_fake().connected_after_checks = 0;
  Camera camera;
  EXPECT_THROW(camera.connect(identity), FLIRSDKError);
  // Flipped only once connect has thrown. The camera is now willing to answer, so a false result
  // below depends on the cancel having taken effect.
  camera_fake().answers_now = true;
  EXPECT_FALSE(camera.is_connected());
}

// A connect that fails is reported at once, not at the deadline.
TEST_F(CameraTest, AFailedConnectIsReportedWithoutWaitingOutTheDeadline) {
  camera_fake().connected_after_checks = 0;
  // This is what separates the case from the deadline test: the engine says it is no longer
  // trying, so the wait can end early although the camera is still not connected.
  camera_fake().still_connecting = false;
  fake().failing_function = "ACS_Camera_connect";
  fake().failing_code = ACS_ERR_CAMERA_UNREACHABLE;
  fake().error_detail = "no camera answers at 127.0.0.9";
  Camera camera;
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_THROW(camera.connect(identity), FLIRSDKError);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, Camera::kConnectWait);
}

TEST_F(CameraTest, ConnectFailureWithoutAReasonSaysUnknown) {
  camera_fake().connected_after_checks = 0;
  camera_fake().still_connecting = false;
  // No function is told to fail here, so the code stays 0, and the missing detail is replaced by
  // "unknown".
  fake().error_detail = std::nullopt;
  Camera camera;
  try {
    camera.connect(identity);
    FAIL() << "expected FLIRSDKError";
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()), "Camera connect failed: unknown (code 0)");
  }
}

TEST_F(CameraTest, AuthenticateDrawsAFreshCommonNameAndCreatesTheFolder) {
  const fs::path folder = scratch("certs") / "nested";
  Camera camera;
  std::set<std::string> names;
  // The folder is missing only in the first round. The second and third rounds show that an
  // existing folder is accepted as well.
  for (int i = 0; i < 3; ++i) {
    camera_fake().auth_status = AUTH_STATUS_PENDING;
    EXPECT_EQ(camera.authenticate(identity, folder), AUTH_STATUS_PENDING);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(camera_fake().cert_folder, folder.string());
    EXPECT_EQ(camera_fake().base_name, "quarn-thermal-streamer");
    EXPECT_EQ(camera_fake().auth_timeout, AUTH_USE_DEFAULT_TIMEOUT);
    // regex_match covers the whole string, so the name is the base name, a dash and exactly four
    // letters, with nothing after them.
    EXPECT_TRUE(std::regex_match(camera_fake().common_name, std::regex("quarn-thermal-streamer-[A-Za-z]{4}")))
        << camera_fake().common_name;
    names.insert(camera_fake().common_name);
  }
  // There are 7,311,616 possible names, so a repeat is unlikely but allowed: the check fails only
  // when all three draws are equal.
  EXPECT_GE(names.size(), 2u);  // three draws from 52^4 names

  camera_fake().auth_status = AUTH_STATUS_APPROVED;
  // Names given by the caller are passed on unchanged; no random suffix is added to "station-01".
  EXPECT_EQ(camera.authenticate(identity, folder, "station", "station-01"), AUTH_STATUS_APPROVED);
  EXPECT_EQ(camera_fake().base_name, "station");
  EXPECT_EQ(camera_fake().common_name, "station-01");
}

TEST_F(CameraTest, DefaultCertificateFolderIsUnderHome) {
  const char* saved = std::getenv("HOME");
  // Copied before setenv, which may invalidate the string that getenv returned.
  const std::string saved_home = saved ? saved : "";
  setenv("HOME", "/home/inspector", 1);
  EXPECT_EQ(default_certificate_dir(), fs::path("/home/inspector/.quarn_thermal/certs"));
  setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(CameraTest, StreamsAndTheirErrors) {
  Camera camera;
  EXPECT_EQ(camera.stream_count(), 2u);
  EXPECT_EQ(camera.get_stream(1), handle<ACS_Stream>(67));
  // Set after the successful calls above, because from here on getStream fails whatever index it
  // is given.
  fake().failing_function = "ACS_Camera_getStream";
  fake().failing_code = ACS_ERR_OUT_OF_RANGE;
  try {
    camera.get_stream(2);
    FAIL() << "expected FLIRSDKError";
  } catch (const FLIRSDKError& e) {
    // Finding the text at position 0 is a prefix test: the index asked for must lead the message,
    // while the engine's own wording after it is left open.
    EXPECT_EQ(std::string(e.what()).rfind("getStream(2): ", 0), 0u) << e.what();
  }
}

TEST_F(CameraTest, CloseReleasesWithoutDisconnectingOnce) {
  Camera camera;
  camera.connect(identity);
  camera.close();
  camera.close();
  // Counted while the camera is still in scope, so the single free comes from the first close and
  // not from the destructor. The second close does nothing.
  EXPECT_EQ(fake().count("ACS_Camera_free"), 1u);
  EXPECT_EQ(fake().count("ACS_Camera_disconnect"), 0u);
  // A closed camera still answers this question, with false, whereas the operations that need the
  // engine object throw.
  EXPECT_FALSE(camera.is_connected());
  EXPECT_THROW(camera.get_stream(), FLIRSDKError);
  EXPECT_THROW(camera.connect(identity), FLIRSDKError);
}

}  // namespace
}  // namespace flir_sdk
