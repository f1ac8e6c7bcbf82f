// Discovery through the C interface: emulated cameras found and lost, scans
// stopped and freed while they run, interfaces that cannot be searched.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "atlas_c_sdk.h"
#include "camera_test_support.h"
#include "discovery/discovery_scan.h"
#include "emulator/emulator.h"
#include "emulator/emulator_settings.h"
#include "support/loopback_guard.h"

namespace {

using namespace std::chrono_literals;
using quarn::emulator::Emulator;
using quarn::test::DiscoveryLog;
using Clock = std::chrono::steady_clock;

// Emulator::instance() is shared by the whole process, so cameras left by one test would show up
// in the next one's scan. Closing them both before and after each test gives every scan a known
// set of cameras.
class LoopbackDiscovery : public quarn::test::LoopbackOnlyTest {
 protected:
  void SetUp() override {
    LoopbackOnlyTest::SetUp();
    Emulator::instance().close_all();
  }
  void TearDown() override { Emulator::instance().close_all(); }

  // Returns with the scan still running, and the caller has to free the discovery. The log is
  // handed over as the callback context, so it must outlive the scan: tests declare it first and
  // free the discovery before it goes out of scope.
  ACS_Discovery* scan(uint32_t interfaces, DiscoveryLog& log) {
    ACS_Discovery* discovery = ACS_Discovery_alloc();
    EXPECT_NE(discovery, nullptr);
    ACS_Discovery_scan(discovery, interfaces, &DiscoveryLog::on_found, &DiscoveryLog::on_error,
                       &DiscoveryLog::on_lost, &DiscoveryLog::on_finished, &log);
    EXPECT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    return discovery;
  }
};

TEST_F(LoopbackDiscovery, OneEmulatorScanFindsTwoCamerasAndReportsAClosedOneLost) {
  const auto first = Emulator::instance().add_camera();
  const auto second = Emulator::instance().add_camera();
  DiscoveryLog log;
  ACS_Discovery* discovery = scan(ACS_COMM_INTERFACE_EMULATOR, log);
  // Finished marks the end of a search pass, not of the scan: the discovery still reports itself
  // as scanning afterwards, which is what lets it notice a lost camera later.
  ASSERT_TRUE(log.wait_for(5s, [&] { return !log.finished.empty(); }));
  EXPECT_TRUE(ACS_Discovery_isScanning(discovery));
  {
    // Callbacks write the log from another thread, as the thread id check below confirms, so
    // reading it during a scan needs the mutex.
    std::lock_guard lock(log.mutex);
    ASSERT_EQ(log.found_addresses.size(), 2u);
    EXPECT_NE(std::find(log.found_addresses.begin(), log.found_addresses.end(), first.address),
              log.found_addresses.end());
    EXPECT_NE(std::find(log.found_addresses.begin(), log.found_addresses.end(), second.address),
              log.found_addresses.end());
    EXPECT_NE(log.found_names[0].find("Quarn Thermal Emulator"), std::string::npos) << log.found_names[0];
    EXPECT_EQ(log.finished, std::vector<uint32_t>{ACS_COMM_INTERFACE_EMULATOR});
    EXPECT_TRUE(log.errors.empty());
    for (const auto& id : log.threads) EXPECT_NE(id, std::this_thread::get_id());
  }

  // Taken before the close, so the measured time includes closing the camera as well as noticing
  // its absence.
  const auto closed_at = Clock::now();
  ASSERT_TRUE(Emulator::instance().close_camera(second.address));
  ASSERT_TRUE(log.wait_for(3s, [&] { return !log.lost_addresses.empty(); }));
  const auto lost_after = Clock::now() - closed_at;
  std::printf("lost reported %.0f ms after the camera closed\n",
              std::chrono::duration<double, std::milli>(lost_after).count());
  // A camera that closes just after a sweep is missed only by the next one, so the bound is one
  // full pause plus a second for the sweep itself.
  EXPECT_LE(lost_after, quarn::camera::DiscoveryScan::kSweepPause + 1s);
  {
    std::lock_guard lock(log.mutex);
    // Comparing the whole vector also proves that the camera still running was not reported lost
    // and that the closed one was reported once.
    EXPECT_EQ(log.lost_addresses, std::vector<std::string>{second.address});
    // The identity copied inside the found callback outlives the callback.
    ASSERT_EQ(log.kept.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: 0
    // for a loopback address, npos otherwise.
    EXPECT_EQ(std::string(ACS_Identity_getIpAddress(log.kept[0])).rfind("127.0.0.", 0), 0u);
  }

  ACS_Discovery_stop(discovery);
  EXPECT_FALSE(ACS_Discovery_isScanning(discovery));
  ACS_Discovery_free(discovery);
}

// A network search that reaches this process's emulated devices leaves them
// to the emulator interface: each camera is listed once, and a visual device
// is no camera of its own.
TEST_F(LoopbackDiscovery, ANetworkListLeavesTheEmulatedDevicesToTheEmulator) {
  const auto first = Emulator::instance().add_camera();
  const auto second = Emulator::instance().add_camera();
  // The id is derived from the address, so two identities built for the same address compare
  // equal.
  const auto identity = [](const std::string& address) {
    quarn::camera::CameraIdentity camera;
    camera.device_id = "Quarn-" + address;
    camera.address = address;
    return camera;
  };
  // Two cameras, their two visual devices and one address outside the emulator. The visual
  // addresses are looked up while the cameras run, because the list is used again after they
  // close.
  const std::vector<quarn::camera::CameraIdentity> seen = {
      identity(first.address), identity(*Emulator::instance().visual_address_of(first.address)),
      identity(second.address), identity(*Emulator::instance().visual_address_of(second.address)),
      identity("127.0.0.50")};
  // Four of the five entries belong to running cameras, which leaves one.
  EXPECT_EQ(quarn::camera::without_emulated(seen), std::vector{identity("127.0.0.50")});
  Emulator::instance().close_all();
  // The filter goes by what is running now, not by the look of an address, so the same list passes
  // through unchanged and in order.
  EXPECT_EQ(quarn::camera::without_emulated(seen), seen) << "devices of an emulator that is gone stay";
}

TEST_F(LoopbackDiscovery, StopAndFreeDuringANetworkScanArePrompt) {
  // The first pass stops and then frees; the second frees a scan that is still running, so free
  // has to end it by itself.
  for (const bool free_without_stop : {false, true}) {
    DiscoveryLog log;
    ACS_Discovery* discovery = scan(ACS_COMM_INTERFACE_NETWORK | ACS_COMM_INTERFACE_EMULATOR, log);
    // Gives the search time to get under way, so that the stop or free interrupts it.
    std::this_thread::sleep_for(50ms);
    const auto started = Clock::now();
    if (!free_without_stop) ACS_Discovery_stop(discovery);
    ACS_Discovery_free(discovery);
    EXPECT_LT(Clock::now() - started, 2500ms) << "free_without_stop=" << free_without_stop;
    // Nothing arrives after the discovery is gone.
    const size_t reports = log.threads.size();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(log.threads.size(), reports);
  }
}

TEST_F(LoopbackDiscovery, EveryInterfaceFinishesOrReportsAnErrorAndNothingIsMadeUp) {
  DiscoveryLog log;
  ACS_Discovery* discovery =
      scan(ACS_COMM_INTERFACE_USB | ACS_COMM_INTERFACE_NETWORK | ACS_COMM_INTERFACE_EMULATOR, log);
  // Three entries are needed for three interfaces, so one that reports an error must also finish,
  // or this wait times out.
  ASSERT_TRUE(log.wait_for(10s, [&] { return log.finished.size() == 3; }));
  ACS_Discovery_free(discovery);
  std::lock_guard lock(log.mutex);
  // No camera runs, so none may be reported; an interface this machine cannot
  // search says so with a code and a message.
  EXPECT_TRUE(log.found_addresses.empty());
  // Where every interface can be searched the list is empty and the loop checks nothing.
  for (const auto& error : log.errors) {
    EXPECT_EQ(error.code, ACS_ERR_NO_DEVICE_ACCESS);
    EXPECT_FALSE(error.message.empty());
  }
}

TEST_F(LoopbackDiscovery, BadEmulatorSettingsReachTheErrorCallback) {
  struct Case {
    const char* variable;
    const char* value;
    int32_t code;
    const char* in_message;
  };
  for (const Case& c : {Case{quarn::emulator::kCameraCountVariable, "0", ACS_ERR_INVALID_ARGUMENT,
                             quarn::emulator::kCameraCountVariable},
                        Case{quarn::emulator::kSequenceVariable, "/nonexistent/recording.seq",
                             ACS_ERR_FILE_NOT_FOUND, "recording.seq"}}) {
    setenv(c.variable, c.value, 1);
    Emulator::instance().restart_from_settings();
    DiscoveryLog log;
    ACS_Discovery* discovery = scan(ACS_COMM_INTERFACE_EMULATOR, log);
    // Kept in a variable because a failed ASSERT returns at once: that would leave the scan
    // calling into a destroyed log and the variable set for later tests.
    const bool reported = log.wait_for(5s, [&] { return !log.finished.empty(); });
    ACS_Discovery_free(discovery);
    unsetenv(c.variable);
    ASSERT_TRUE(reported) << c.variable;
    std::lock_guard lock(log.mutex);
    ASSERT_EQ(log.errors.size(), 1u) << c.variable;
    EXPECT_EQ(log.errors[0].interface, static_cast<uint32_t>(ACS_COMM_INTERFACE_EMULATOR));
    EXPECT_EQ(log.errors[0].code, c.code) << log.errors[0].message;
    EXPECT_NE(log.errors[0].message.find(c.in_message), std::string::npos) << log.errors[0].message;
    EXPECT_TRUE(log.found_addresses.empty());
  }
}

TEST_F(LoopbackDiscovery, TheSettingsStartTheirCamerasAtTheFirstScan) {
  // No camera is added by hand, so both found cameras must come from this setting.
  setenv(quarn::emulator::kCameraCountVariable, "2", 1);
  Emulator::instance().restart_from_settings();
  DiscoveryLog log;
  ACS_Discovery* discovery = scan(ACS_COMM_INTERFACE_EMULATOR, log);
  const bool finished = log.wait_for(5s, [&] { return !log.finished.empty(); });
  ACS_Discovery_free(discovery);
  unsetenv(quarn::emulator::kCameraCountVariable);
  ASSERT_TRUE(finished);
  EXPECT_EQ(log.found_addresses.size(), 2u);
}

TEST(CameraDiscoveryArguments, ScanRejectsUnknownInterfacesAndAMissingFoundCallback) {
  ACS_Discovery* discovery = ACS_Discovery_alloc();
  DiscoveryLog log;
  // 0 selects nothing, 4 is no accepted interface, and 16 joined to the emulator bit shows that a
  // valid bit does not excuse an unknown one.
  for (const uint32_t mask : {0u, 4u, 16u | ACS_COMM_INTERFACE_EMULATOR}) {
    ACS_Discovery_scan(discovery, mask, &DiscoveryLog::on_found, nullptr, nullptr, nullptr, &log);
    EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT) << mask;
    EXPECT_FALSE(ACS_Discovery_isScanning(discovery));
  }
  // The mask is valid here, so the missing found callback alone causes the error.
  ACS_Discovery_scan(discovery, ACS_COMM_INTERFACE_EMULATOR, nullptr, nullptr, nullptr, nullptr, &log);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  ACS_Discovery_free(discovery);
}

}  // namespace
