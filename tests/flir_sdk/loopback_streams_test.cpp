// The access layer over the real engine and its emulated cameras:
// connecting, thermal and visual streams, a recorder attached while
// streaming, and a connect to an address where no camera answers. ctest runs
// these suites in a loopback-only namespace; the fixture fails when any other
// interface is up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>

#include "flir_sdk/borrowed_thermal_image.h"
#include "flir_sdk/camera.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/sequence_recorder.h"
#include "flir_sdk/thermal_stream.h"
#include "flir_sdk/visual_stream.h"
#include "loopback_fixture.h"

namespace flir_sdk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::Arrivals;
using testing::LoopbackAccessLayer;

// Connect, stream, look at the live image, record while streaming, stop
// before closing, streams closed before the camera.
TEST_F(LoopbackAccessLayer, ThermalStreamDeliversFramesAndRecordsThem) {
  const OwnedIdentity identity = find_emulated_camera();
  ASSERT_TRUE(identity);
  Camera camera;
  camera.connect(identity.get());
  ASSERT_TRUE(camera.is_connected());
  ASSERT_GE(camera.stream_count(), 1u);

  // Declared before the stream: frames may still arrive while a failed
  // assertion unwinds, until the stream closes.
  Arrivals frames;
  std::optional<ThermalStream> thermal;
  for (size_t i = 0; i < camera.stream_count() && !thermal; ++i) {
    ThermalStream candidate(camera.get_stream(i));
    if (candidate.is_thermal()) thermal.emplace(std::move(candidate));
  }
  ASSERT_TRUE(thermal) << "no radiometric stream";
  EXPECT_GT(thermal->get_max_frame_rate(), 0.0);
  EXPECT_LE(thermal->get_min_frame_rate(), thermal->get_max_frame_rate());

  thermal->start([&frames] { frames.note(); });
  EXPECT_TRUE(thermal->is_streaming());
  ASSERT_TRUE(frames.wait_for_count(3, 5s)) << "fewer than 3 frames in 5 s";
  EXPECT_NE(frames.last_thread(), std::this_thread::get_id());

  const auto picture = thermal->render_to_picture();
  ASSERT_TRUE(picture);
  EXPECT_GT(picture->width, 0);
  EXPECT_EQ(picture->bytes.size(), static_cast<size_t>(picture->width) * picture->height * 4);

  std::optional<ImageStatistics> statistics;
  thermal->with_thermal_image([&](ACS_ThermalImage* handle) {
    BorrowedThermalImage image(handle);
    statistics = image.get_statistics();
  });
  ASSERT_TRUE(statistics);
  EXPECT_LT(statistics->min_temp, statistics->max_temp);
  EXPECT_GT(statistics->min_temp, -60.0);
  EXPECT_LT(statistics->max_temp, 2000.0);
  thermal->set_scale_range(20.0, 40.0);
  thermal->set_palette(PalettePreset::RAINBOW);
  EXPECT_TRUE(thermal->render_to_picture());

  const fs::path out = scratch("attached_while_streaming.seq");
  fs::remove(out);
  SequenceRecorder recorder;
  recorder.start(out.string());
  thermal->attach_recorder(recorder);
  const int before = frames.current();
  ASSERT_TRUE(frames.wait_for_count(before + 5, 5s));
  thermal->detach_recorder();
  thermal->stop();
  EXPECT_FALSE(thermal->is_streaming());
  recorder.stop();
  const size_t recorded = recorder.frame_count();
  EXPECT_GE(recorded, 3u);
  EXPECT_EQ(recorder.lost_frames(), 0u);
  recorder.close();
  thermal->close();
  camera.disconnect();
  camera.close();

  SequencePlayer player(out.string());
  EXPECT_EQ(player.frame_count(), recorded);
}

TEST_F(LoopbackAccessLayer, VisualStreamOfThePairedDeviceGivesPictures) {
  const OwnedIdentity identity = find_emulated_camera();
  ASSERT_TRUE(identity);
  Camera camera;
  camera.connect(identity.get());
  ACS_Stream* visual_handle = nullptr;
  for (size_t i = 0; i < camera.stream_count(); ++i) {
    ThermalStream probe(camera.get_stream(i));
    if (!probe.is_thermal()) visual_handle = camera.get_stream(i);
  }
  ASSERT_NE(visual_handle, nullptr) << "the emulated camera has no visual stream";
  {
    Arrivals frames;
    VisualStream visual(visual_handle);
    visual.start([&frames] { frames.note(); });
    ASSERT_TRUE(frames.wait_for_count(2, 5s));
    const auto picture = visual.render_to_picture();
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->width, 0);
    visual.stop();
  }
  camera.close();
}

// Nothing answers at this address: connect gives up (after its wait of about
// 2 s) and names the reason; it never hangs.
TEST_F(LoopbackAccessLayer, ConnectWhereNoCameraAnswersFailsWithinTheWait) {
  const OwnedIdentity identity(CameraDiscovery::identity_from_ip("127.0.0.200"));
  ASSERT_TRUE(identity);
  Camera camera;
  const auto begin = Clock::now();
  try {
    camera.connect(identity.get());
    FAIL() << "connected to nothing";
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Camera connect failed: ", 0), 0u) << e.what();
  }
  // A hang, not a speed limit: the time itself is measured apart.
  const double took = std::chrono::duration<double>(Clock::now() - begin).count();
  RecordProperty("connect_failure_seconds", std::to_string(took));
  EXPECT_LT(took, 10.0);
}

}  // namespace
}  // namespace flir_sdk
