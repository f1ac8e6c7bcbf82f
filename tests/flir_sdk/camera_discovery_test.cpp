// CameraDiscovery over a scripted engine: what reaches the SDK, how callbacks
// come back (also from another thread), and the order of closing.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "camera_fakes.h"
#include "fake_sdk.h"
#include "flir_sdk/camera_discovery.h"
#include "flir_sdk/errors.h"

namespace flir_sdk {
namespace {

using testing::camera_fake;
using testing::fake;
using testing::FakeSdkScope;
using testing::handle;

// The scope is a member, so it exists before SetUp writes the fakes into the SDK table and lasts
// until the test is over. Every test starts from a freshly reset CameraFake.
class CameraDiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_camera_fakes(); }
  FakeSdkScope scope;
};

TEST_F(CameraDiscoveryTest, AllocationFailureIsReported) {
  // Set before the object is made, because the constructor is what allocates.
  camera_fake().discovery_null = true;
  try {
    CameraDiscovery discovery;
    FAIL() << "expected FLIRSDKError";
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Failed to allocate Discovery");
  }
}

TEST_F(CameraDiscoveryTest, OnlyAFoundCallbackPassesNullsForTheOthers) {
  CameraDiscovery discovery;
  // The engine must get a null pointer for each callback that was left out, and a real one for
  // found.
  discovery.scan([](const ACS_DiscoveredCamera*, void*) {});
  EXPECT_NE(camera_fake().on_found, nullptr);
  EXPECT_EQ(camera_fake().on_error, nullptr);
  EXPECT_EQ(camera_fake().on_lost, nullptr);
  EXPECT_EQ(camera_fake().on_finished, nullptr);
  EXPECT_EQ(camera_fake().scan_mask, 2u);  // the network by default

  discovery.scan([](const ACS_DiscoveredCamera*, void*) {}, {}, {}, {},
                 COMM_INTERFACE_USB | COMM_INTERFACE_NETWORK);
  // USB is 1 and network is 2, so the two together give a mask of 3.
  EXPECT_EQ(camera_fake().scan_mask, 3u);
}

TEST_F(CameraDiscoveryTest, ScanWithoutAFoundCallbackIsABadArgument) {
  CameraDiscovery discovery;
  EXPECT_THROW(discovery.scan({}), std::invalid_argument);
  // The empty callback is refused before anything reaches the engine.
  EXPECT_EQ(fake().count("ACS_Discovery_scan"), 0u);
}

TEST_F(CameraDiscoveryTest, ScanErrorCarriesTheContext) {
  fake().failing_function = "ACS_Discovery_scan";
  fake().failing_code = ACS_ERR_WRONG_STATE;
  CameraDiscovery discovery;
  try {
    discovery.scan([](const ACS_DiscoveredCamera*, void*) {});
    FAIL() << "expected FLIRSDKError";
  } catch (const FLIRSDKError& e) {
    // The message starts with the name of the failed step and adds the error's text, details and
    // code. The code is also kept as a number, so a caller need not parse the text.
    EXPECT_EQ(std::string(e.what()),
              "Discovery scan: File could not be read (details: disk on fire, code: 14)");
    EXPECT_EQ(e.code(), ACS_ERR_WRONG_STATE);
  }
}

// The engine calls back on its own thread; each callback gets its arguments
// and the caller's context unchanged.
TEST_F(CameraDiscoveryTest, CallbacksArriveOnTheEngineThreadWithTheCallersContext) {
  int owner = 0;
  std::thread::id found_on;
  // One slot per callback, null at first, so a callback that never ran fails the comparison with
  // &owner at the end.
  void* seen_context[4] = {};
  std::string found_name;
  uint32_t error_interface = 0, finished_interface = 0;
  int32_t error_code = 0;
  const ACS_Identity* lost_identity = nullptr;
  CameraDiscovery discovery;
  discovery.scan(
      [&](const ACS_DiscoveredCamera* camera, void* context) {
        found_on = std::this_thread::get_id();
        found_name = CameraDiscovery::get_camera_display_name(camera);
        seen_context[0] = context;
      },
      [&](uint32_t comm_interface, ACS_Error error, void* context) {
        error_interface = comm_interface;
        error_code = error.code;
        seen_context[1] = context;
      },
      [&](const ACS_Identity* identity, void* context) {
        lost_identity = identity;
        seen_context[2] = context;
      },
      [&](uint32_t comm_interface, void* context) {
        finished_interface = comm_interface;
        seen_context[3] = context;
      },
      COMM_INTERFACE_EMULATOR, &owner);
  // A copy of the function pointers and the context, taken on this thread, so the other thread
  // does not touch the shared fake for them.
  const testing::CameraFake engine = camera_fake();
  // The callbacks write to locals captured by reference. Joining at once keeps those locals alive
  // during the calls and makes the writes visible to the checks below.
  std::thread([&] {
    engine.on_found(handle<ACS_DiscoveredCamera>(61), engine.scan_context);
    engine.on_error(COMM_INTERFACE_USB, ACS_Error{ACS_ERR_UNSUPPORTED, nullptr}, engine.scan_context);
    engine.on_lost(handle<ACS_Identity>(62), engine.scan_context);
    engine.on_finished(COMM_INTERFACE_EMULATOR, engine.scan_context);
  }).join();
  EXPECT_NE(found_on, std::this_thread::get_id());
  EXPECT_EQ(found_name, "FLIR A700");
  EXPECT_EQ(error_interface, 1u);
  EXPECT_EQ(error_code, ACS_ERR_UNSUPPORTED);
  EXPECT_EQ(lost_identity, handle<ACS_Identity>(62));
  EXPECT_EQ(finished_interface, 8u);
  for (void* context : seen_context) EXPECT_EQ(context, &owner);
}

TEST_F(CameraDiscoveryTest, AThrowingCallbackDoesNotReachTheEngine) {
  CameraDiscovery discovery;
  discovery.scan([](const ACS_DiscoveredCamera*, void*) { throw std::runtime_error("caller bug"); });
  ::testing::internal::CaptureStderr();
  // Called directly, as the engine would do it. An exception that got through would end the test
  // here; instead its text must appear on the error output, which is why capturing starts first.
  camera_fake().on_found(handle<ACS_DiscoveredCamera>(61), camera_fake().scan_context);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("caller bug"), std::string::npos);
}

// Closing mid-search stops it, releases the handle, and only then lets the
// callbacks (of this and of an earlier search) go.
TEST_F(CameraDiscoveryTest, CloseDuringASearchStopsBeforeReleasing) {
  // Its destructor logs the moment the last owner lets go. It is held through shared_ptr so that
  // copying or moving a callback does not log a drop of its own.
  struct Marker {
    ~Marker() { fake().record("callbacks dropped"); }
  };
  auto first = std::make_shared<Marker>();
  auto second = std::make_shared<Marker>();
  CameraDiscovery discovery;
  discovery.scan([first](const ACS_DiscoveredCamera*, void*) {});
  // Saved now because the second scan overwrites scan_context in the fake.
  void* first_record = camera_fake().scan_context;
  discovery.scan([second](const ACS_DiscoveredCamera*, void*) {});
  // From here on only the callbacks stored by the discovery keep the markers alive, so a drop in
  // the log means that it released them.
  first.reset();
  second.reset();
  EXPECT_EQ(fake().count("callbacks dropped"), 0u);
  // The first search's callback may still come after the second scan.
  camera_fake().on_found(handle<ACS_DiscoveredCamera>(61), first_record);
  // Closing calls stop only while a search is running, so the order checked below needs this to
  // hold.
  ASSERT_TRUE(discovery.is_scanning());

  discovery.close();
  const long stop = fake().index_of("ACS_Discovery_stop");
  const long release = fake().index_of("ACS_Discovery_free");
  // A stop that was never logged must not pass as an early one in the comparison that follows.
  ASSERT_GE(stop, 0);
  EXPECT_LT(stop, release);
  EXPECT_LT(release, fake().index_of("callbacks dropped"));
  EXPECT_EQ(fake().count("callbacks dropped"), 2u);

  // Closing again does nothing: the handle is freed once, a later stop does not reach the engine,
  // and a new scan throws.
  discovery.close();
  EXPECT_EQ(fake().count("ACS_Discovery_free"), 1u);
  EXPECT_FALSE(discovery.is_scanning());
  discovery.stop();
  EXPECT_EQ(fake().count("ACS_Discovery_stop"), 1u);
  EXPECT_THROW(discovery.scan([](const ACS_DiscoveredCamera*, void*) {}), FLIRSDKError);
}

TEST_F(CameraDiscoveryTest, CloseAfterASearchEndedOnlyReleases) {
  {
    CameraDiscovery discovery;
    discovery.scan([](const ACS_DiscoveredCamera*, void*) {});
    // Plays an engine that finished its search by itself. The destructor at the end of the block
    // then has nothing to stop, only a handle to free.
    camera_fake().scanning = false;
  }
  EXPECT_EQ(fake().count("ACS_Discovery_stop"), 0u);
  EXPECT_EQ(fake().count("ACS_Discovery_free"), 1u);
}

TEST_F(CameraDiscoveryTest, NamesAndAddressesReadAsText) {
  const auto* camera = handle<ACS_DiscoveredCamera>(61);
  struct Case {
    const char* name;
    std::string expected;
  };
  // Null and empty names both become "Unknown", and the invalid byte FF becomes U+FFFD.
  for (const Case& c : {Case{"FLIR A50", "FLIR A50"}, Case{nullptr, "Unknown"}, Case{"", "Unknown"},
                        Case{"A\xff", "A\xef\xbf\xbd"}}) {
    camera_fake().display_name = c.name;
    EXPECT_EQ(CameraDiscovery::get_camera_display_name(camera), c.expected);
  }
  const ACS_Identity* identity = CameraDiscovery::get_camera_identity(camera);
  EXPECT_EQ(CameraDiscovery::get_identity_ip(identity), "127.0.0.2");
  EXPECT_EQ(CameraDiscovery::get_identity_device_id(identity), "Quarn-Emulated-0001");
  // A missing address or device id reads as an empty string, unlike a missing name.
  camera_fake().ip_address = nullptr;
  camera_fake().device_id = nullptr;
  EXPECT_EQ(CameraDiscovery::get_identity_ip(identity), "");
  EXPECT_EQ(CameraDiscovery::get_identity_device_id(identity), "");
}

TEST_F(CameraDiscoveryTest, IdentitiesOfTheCallerAreCopiedAndFreed) {
  {
    // Both calls hand over a raw pointer that the caller must free, and OwnedIdentity does so at
    // the end of the block. The two frees are for these two; the source identity 62 is only
    // borrowed and stays untouched.
    OwnedIdentity copy(CameraDiscovery::copy_identity(handle<ACS_Identity>(62)));
    OwnedIdentity made(CameraDiscovery::identity_from_ip("127.0.0.5"));
    EXPECT_EQ(camera_fake().identity_text, "127.0.0.5");
  }
  EXPECT_EQ(fake().count("ACS_Identity_copy"), 1u);
  EXPECT_EQ(fake().count("ACS_Identity_free"), 2u);
}

}  // namespace
}  // namespace flir_sdk
