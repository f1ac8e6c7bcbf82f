// Cameras and live streams through the C interface, against the emulator:
// connecting, both streams of a dual camera, frame rates, streamers, a
// recorder attached while streaming, and a camera that dies mid-stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"
#include "emulator/emulator.h"
#include "live/scenes.h"
#include "sequence/sequence_player.h"
#include "sequence/sequence_recorder.h"
#include "support/loopback_guard.h"

namespace {

using namespace std::chrono_literals;
using quarn::emulator::Emulator;
using Clock = std::chrono::steady_clock;

// Counts frame callbacks and remembers which threads they came on.
struct FrameLog {
  // Guards the fields below, since the callbacks run on other threads than the test.
  std::mutex mutex;
  std::condition_variable changed;
  int frames = 0;
  int errors = 0;
  bool foreign_threads_only = true;
  // Set when the log is constructed, so it names the test's thread as long as the test creates the
  // log itself.
  std::thread::id caller = std::this_thread::get_id();

  // A static function fits the C callback type, and the log comes in through the context pointer.
  // The log must therefore live until the stream has been stopped or its camera freed.
  static void on_image(void* context) {
    auto& log = *static_cast<FrameLog*>(context);
    std::lock_guard lock(log.mutex);
    ++log.frames;
    // Once false it stays false, so a single callback on the test's own thread is enough to be
    // noticed.
    log.foreign_threads_only = log.foreign_threads_only && std::this_thread::get_id() != log.caller;
    log.changed.notify_all();
  }
  static void on_error(ACS_Error, void* context) {
    auto& log = *static_cast<FrameLog*>(context);
    std::lock_guard lock(log.mutex);
    ++log.errors;
  }
  // Counts from the log's construction, so frames that came before the call are included. Returns
  // false if the limit passes first. The predicate is tested under the mutex, so no notification
  // is missed.
  bool wait_for_frames(int count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return frames >= count; });
  }
  int count() {
    std::lock_guard lock(mutex);
    return frames;
  }
};

// Records the disconnect callback. `calls` is counted and not just flagged, so that a second call
// for the same loss can be found.
struct DisconnectLog {
  std::mutex mutex;
  std::condition_variable changed;
  int calls = 0;
  int32_t code = 0;
  Clock::time_point at;

  static void on_disconnected(ACS_Error error, void* context) {
    auto& log = *static_cast<DisconnectLog*>(context);
    std::lock_guard lock(log.mutex);
    ++log.calls;
    log.code = error.code;
    // The time is taken inside the callback, so the delay measured does not include waking the
    // test's thread.
    log.at = Clock::now();
    log.changed.notify_all();
  }
};

// The emulator is one instance shared by the whole process, so its cameras are closed before and
// after each test; none of them reaches the next test.
class LoopbackCamera : public quarn::test::LoopbackOnlyTest {
 protected:
  void SetUp() override {
    LoopbackOnlyTest::SetUp();
    Emulator::instance().close_all();
  }
  void TearDown() override {
    // Cameras are freed while the emulator still serves them, and it is closed afterwards. A test
    // that frees a camera itself must take it out of cameras_, or it would be freed twice here.
    for (auto* camera : cameras_) ACS_Camera_free(camera);
    Emulator::instance().close_all();
  }

  // Connects as the access layer does: up to 2 s of is-connected questions.
  ACS_Camera* connect(const std::string& address, DisconnectLog* log = nullptr) {
    ACS_Camera* camera = ACS_Camera_alloc();
    // Noted before connecting, so TearDown frees the camera even if the test stops early.
    cameras_.push_back(camera);
    ACS_Identity* identity = ACS_Identity_fromIpAddress(address.c_str());
    const auto started = Clock::now();
    // Returns before the connection exists; the outcome is learned by asking isConnected. The
    // callback is passed only with a log to write to.
    ACS_Camera_connect(camera, identity, nullptr, log ? &DisconnectLog::on_disconnected : nullptr, log,
                       nullptr);
    EXPECT_LT(Clock::now() - started, 200ms) << "connect must not wait for the camera";
    ACS_Identity_free(identity);
    // At most 20 waits of 100 ms. The camera is returned whether connected or not, so the tests
    // check it themselves, which also lets one test expect the failure.
    for (int i = 0; i < 20 && !ACS_Camera_isConnected(camera); ++i) std::this_thread::sleep_for(100ms);
    return camera;
  }

  std::vector<ACS_Camera*> cameras_;
};

// Starts from an empty directory, so a sequence recorded by an earlier run cannot be read by
// mistake.
std::filesystem::path scratch(const std::string& name) {
  const char* tmp = std::getenv("QUARN_TEST_TMP");
  const auto dir =
      std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) / ("camera_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST_F(LoopbackCamera, ADualCameraOffersAThermalAndAVisualStreamWithFrameRates) {
  // Without a scene of its own the emulated camera shows a synthetic one, in 640 x 480.
  const auto emulated = Emulator::instance().add_camera();
  ACS_Camera* camera = connect(emulated.address);
  ASSERT_TRUE(ACS_Camera_isConnected(camera)) << ACS_getLastErrorMessage();
  ASSERT_EQ(ACS_Camera_getStreamCount(camera), 2u);
  ACS_Stream* thermal = ACS_Camera_getStream(camera, 0);
  ACS_Stream* visual = ACS_Camera_getStream(camera, 1);
  EXPECT_TRUE(ACS_Stream_isThermal(thermal));
  EXPECT_TRUE(ACS_Stream_isDual(thermal));
  EXPECT_FALSE(ACS_Stream_isThermal(visual));
  EXPECT_FALSE(ACS_Stream_isStreaming(thermal));
  // Two streams, so index 2 is the first invalid one.
  EXPECT_EQ(ACS_Camera_getStream(camera, 2), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);

  EXPECT_NEAR(ACS_Stream_getFrameRate(thermal), 30.0, 0.1);
  EXPECT_DOUBLE_EQ(ACS_Stream_getMinFrameRate(thermal), 1.0);
  const double max = ACS_Stream_getMaxFrameRate(thermal);
  EXPECT_DOUBLE_EQ(max, 60.0);
  // Above the maximum: handed to the camera as it is.
  ACS_Stream_setFrameRate(thermal, max + 40.0);
  EXPECT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  // 60 + 40 = 100 is read back: the request was not limited to the reported maximum.
  EXPECT_NEAR(ACS_Stream_getFrameRate(thermal), max + 40.0, 0.1);

  ACS_Camera_disconnect(camera);
  EXPECT_FALSE(ACS_Camera_isConnected(camera));
  EXPECT_EQ(ACS_Camera_getStreamCount(camera), 0u);
  // The stream handle stays valid; its camera is gone.
  EXPECT_FALSE(ACS_Stream_isStreaming(thermal));
  // Called for the error it sets; the returned rate is of no interest.
  ACS_Stream_getFrameRate(thermal);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_CONNECTION_LOST);
}

TEST_F(LoopbackCamera, NoCameraAtTheAddressFailsWithAReason) {
  ACS_Camera* camera = connect("127.0.0.40");
  std::this_thread::sleep_for(4s);  // Aravis gives up on an address within a few seconds
  EXPECT_FALSE(ACS_Camera_isConnected(camera));
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_CAMERA_UNREACHABLE);
  // The message has to name the address, so that a user with several cameras can tell which one
  // did not answer.
  EXPECT_NE(std::string(ACS_getLastErrorMessage()).find("127.0.0.40"), std::string::npos);
  EXPECT_EQ(ACS_Camera_getStream(camera, 0), nullptr);
}

TEST_F(LoopbackCamera, ThermalFramesBecomeALiveImageAndAPicture) {
  const auto emulated = Emulator::instance().add_camera();
  ACS_Camera* camera = connect(emulated.address);
  ACS_Stream* stream = ACS_Camera_getStream(camera, 0);
  ASSERT_NE(stream, nullptr);
  // Created before the stream starts, which allows the case of a streamer without any frame to be
  // checked first.
  ACS_ThermalStreamer* streamer = ACS_ThermalStreamer_alloc_cpu(ACS_Stream_getSource(stream));
  ASSERT_NE(streamer, nullptr);
  ACS_Renderer* renderer = ACS_Streamer_asRenderer(ACS_ThermalStreamer_asStreamer(streamer));
  ACS_Renderer_update(renderer);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_NO_DATA);  // no frame yet

  FrameLog log;
  ACS_Stream_start(stream, &FrameLog::on_image, &FrameLog::on_error, ACS_CallbackContext{&log, nullptr});
  ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  EXPECT_TRUE(ACS_Stream_isStreaming(stream));
  // Five frames take about 170 ms at 30 Hz, so 3 s is ample even on a slow machine.
  ASSERT_TRUE(log.wait_for_frames(5, 3s));

  ACS_Renderer_setOutputColorSpace(renderer, ACS_COLOR_SPACE_RGBA);
  ACS_Renderer_update(renderer);
  const ACS_ImageBuffer* picture = ACS_Renderer_getImage(renderer);
  ASSERT_NE(picture, nullptr) << ACS_getLastErrorMessage();
  EXPECT_EQ(ACS_ImageBuffer_getWidth(picture), 640);
  EXPECT_EQ(ACS_ImageBuffer_getHeight(picture), 480);

  // The synthetic scene: 18..26 C background, a 60 C spot.
  struct Seen {
    int width = 0;
    double min = 0;
    double max = 0;
  } seen;
  // The thermal image is handed to a callback, and the figures wanted are copied out inside it.
  // The lambda must capture nothing to convert to a C function pointer, so `seen` travels through
  // the context.
  ACS_ThermalStreamer_withThermalImage(
      streamer,
      [](ACS_ThermalImage* image, void* context) {
        auto& out = *static_cast<Seen*>(context);
        out.width = ACS_ThermalImage_getWidth(image);
        const ACS_ImageStatistics* stats = ACS_ThermalImage_getStatistics(image);
        out.min = ACS_ImageStatistics_getMin(stats).value;
        out.max = ACS_ImageStatistics_getMax(stats).value;
      },
      &seen);
  EXPECT_EQ(seen.width, 640);
  EXPECT_NEAR(seen.min, 18.0, 0.2);
  EXPECT_NEAR(seen.max, 60.0, 0.2);

  ACS_Stream_stop(stream);
  EXPECT_FALSE(ACS_Stream_isStreaming(stream));
  const int after_stop = log.count();
  // At 30 Hz about six frames would arrive in 200 ms, so a stream that was still running would be
  // noticed.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(log.count(), after_stop) << "no frame callback after stop";
  // These two fields are read without the mutex, which is possible because the stream has stopped
  // and no callback writes to them any more.
  EXPECT_TRUE(log.foreign_threads_only);
  EXPECT_EQ(log.errors, 0);
  ACS_ThermalStreamer_free(streamer);
}

TEST_F(LoopbackCamera, TheVisualStreamGivesRgbPictures) {
  const auto emulated = Emulator::instance().add_camera();
  ACS_Camera* camera = connect(emulated.address);
  ACS_Stream* stream = ACS_Camera_getStream(camera, 1);
  ASSERT_NE(stream, nullptr);
  ACS_VisualStreamer* streamer = ACS_VisualStreamer_alloc(ACS_Stream_getSource(stream));
  ACS_Renderer* renderer = ACS_Streamer_asRenderer(ACS_VisualStreamer_asStreamer(streamer));
  FrameLog log;
  // No error callback is given: it is optional.
  ACS_Stream_start(stream, &FrameLog::on_image, nullptr, ACS_CallbackContext{&log, nullptr});
  ASSERT_TRUE(log.wait_for_frames(3, 3s));
  ACS_Renderer_update(renderer);
  const ACS_ImageBuffer* picture = ACS_Renderer_getImage(renderer);
  ASSERT_NE(picture, nullptr) << ACS_getLastErrorMessage();
  EXPECT_EQ(ACS_ImageBuffer_getWidth(picture), 640);
  EXPECT_EQ(ACS_ImageBuffer_getHeight(picture), 480);
  ACS_Stream_stop(stream);
  // Freed after the stream has stopped, so no frame is on its way to it.
  ACS_VisualStreamer_free(streamer);
  // A visual stream cannot be recorded.
  ACS_ThermalSequenceRecorder* recorder = ACS_ThermalSequenceRecorder_alloc();
  // The recorder has not been started and the stream is stopped; the error must still be that this
  // kind of stream is unsupported.
  ACS_Stream_attachRecorder(stream, recorder);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_UNSUPPORTED);
  ACS_ThermalSequenceRecorder_free(recorder);
}

// A recording of `frames` known frames of 64 x 48 counts, replayed by the emulator.
std::vector<std::vector<uint16_t>> write_source_sequence(const std::filesystem::path& path, int frames) {
  std::vector<std::vector<uint16_t>> written;
  quarn::SequenceRecorder recorder;
  recorder.start(path);
  ACS_ThermalImage_ image;
  image.data = quarn::ImageData::blank(64, 48);
  for (int frame = 0; frame < frames; ++frame) {
    // Each row counts up from 12000 + 100 * frame: frame 0 holds 12000 to 12063, frame 1 holds
    // 12100 to 12163. The ranges do not overlap, so a recorded frame can be recognised by its
    // counts alone.
    std::vector<uint16_t> counts(64 * 48);
    for (size_t i = 0; i < counts.size(); ++i)
      counts[i] = static_cast<uint16_t>(12000 + 100 * frame + i % 64);
    image.data.replace_raw(counts);
    recorder.add_image(image);
    // The counts are moved away last, after the image has taken them over and been recorded.
    written.push_back(std::move(counts));
  }
  // The recording must be finished before the emulator opens the file to replay it.
  recorder.stop();
  return written;
}

// Records the thermal stream of the emulated camera at `address` for `span`,
// attaching the recorder while the stream runs.
struct Recording {
  // `frames` and `lost` are the recorder's own counters; `callbacks` counts the frames the
  // application saw in the same span.
  size_t frames = 0;
  size_t lost = 0;
  int callbacks = 0;
};

Recording record_live(ACS_Camera* camera, const std::filesystem::path& out, std::chrono::milliseconds span) {
  Recording result;
  ACS_Stream* stream = ACS_Camera_getStream(camera, 0);
  // EXPECT and a separate return, because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_NE(stream, nullptr);
  if (stream == nullptr) return result;
  FrameLog log;
  ACS_Stream_start(stream, &FrameLog::on_image, nullptr, ACS_CallbackContext{&log, nullptr});
  // Makes sure that frames are flowing, so the recorder joins a running stream.
  EXPECT_TRUE(log.wait_for_frames(3, 3s));
  ACS_ThermalSequenceRecorder* recorder = ACS_ThermalSequenceRecorder_alloc();
  // The recorder is started first and then attached, so it has its file when the first frame
  // reaches it.
  ACS_ThermalSequenceRecorder_start(recorder, out.c_str());
  ACS_Stream_attachRecorder(stream, recorder);
  EXPECT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  // Frames that came before the recorder was attached are subtracted again below.
  const int before = log.count();
  std::this_thread::sleep_for(span);
  // Detached while the stream still runs, then stopped; the counters are read after that, when
  // they no longer change, and before the recorder is freed.
  ACS_Stream_detachRecorder(stream);
  result.callbacks = log.count() - before;
  ACS_ThermalSequenceRecorder_stop(recorder);
  result.frames = ACS_ThermalSequenceRecorder_getFrameCounter(recorder);
  result.lost = ACS_ThermalSequenceRecorder_getLostFramesCounter(recorder);
  ACS_ThermalSequenceRecorder_free(recorder);
  // Must come before the return: the callbacks write to `log`, which ends with this function.
  ACS_Stream_stop(stream);
  return result;
}

TEST_F(LoopbackCamera, ARecordingOfTheEmulatorHoldsTheReplayedFramesInOrder) {
  const auto folder = scratch("replay");
  const auto source = write_source_sequence(folder / "source.seq", 5);
  const auto emulated =
      Emulator::instance().add_camera(std::make_unique<quarn::live::SequenceScene>(folder / "source.seq"));
  ACS_Camera* camera = connect(emulated.address);
  ASSERT_TRUE(ACS_Camera_isConnected(camera)) << ACS_getLastErrorMessage();
  const auto recorded = record_live(camera, folder / "live.seq", 1s);
  // One second at 30 Hz would give about 30 frames; 20 leaves room for a slow start.
  EXPECT_GE(recorded.frames, 20u);
  EXPECT_EQ(recorded.lost, 0u);

  quarn::SequencePlayer player(folder / "live.seq");
  ASSERT_EQ(player.frame_count(), recorded.frames);
  // Empty for the first frame, because the recorder joins the replay at an arbitrary point and may
  // begin with any of the five.
  std::optional<size_t> previous;
  for (size_t i = 0; i < player.frame_count(); ++i) {
    const auto& counts = player.frame(i).data.raw();
    // All counts of the frame must be equal, so this also shows that the values came through the
    // stream and the file unchanged.
    const auto match = std::find(source.begin(), source.end(), counts);
    ASSERT_NE(match, source.end()) << "recorded frame " << i << " is none of the replayed frames";
    const auto index = static_cast<size_t>(match - source.begin());
    if (previous) {
      // The replay starts over after its last frame, so index 4 is followed by 0. A dropped frame
      // would show as a jump, such as 2 followed by 4, and a repeated one as the same index twice.
      EXPECT_EQ(index, (*previous + 1) % source.size()) << "frame " << i;
    }
    previous = index;
  }
}

TEST_F(LoopbackCamera, ThirtyHertzAt640x480IsRecordedWithoutLoss) {
  const auto emulated = Emulator::instance().add_camera();
  ACS_Camera* camera = connect(emulated.address);
  ASSERT_TRUE(ACS_Camera_isConnected(camera)) << ACS_getLastErrorMessage();
  const auto folder = scratch("rate");
  const auto recorded = record_live(camera, folder / "live.seq", 5s);
  std::printf("5 s at 30 Hz, 640 x 480: %zu frames recorded, %zu lost, %d frame callbacks\n", recorded.frames,
              recorded.lost, recorded.callbacks);
  // 5 s at 30 Hz are 150 frames; the margin of 8 is about a quarter of a second for attaching and
  // detaching.
  EXPECT_NEAR(static_cast<double>(recorded.frames), 150.0, 8.0);
  EXPECT_EQ(recorded.lost, 0u);
  // Reads the file back, so the recorder's counter is checked against what was really written.
  EXPECT_EQ(quarn::SequencePlayer(folder / "live.seq").frame_count(), recorded.frames);
}

TEST_F(LoopbackCamera, AKilledCameraReachesTheDisconnectCallback) {
  const auto emulated = Emulator::instance().add_camera();
  DisconnectLog disconnected;
  ACS_Camera* camera = connect(emulated.address, &disconnected);
  ACS_Stream* stream = ACS_Camera_getStream(camera, 0);
  ASSERT_NE(stream, nullptr);
  FrameLog log;
  ACS_Stream_start(stream, &FrameLog::on_image, nullptr, ACS_CallbackContext{&log, nullptr});
  ASSERT_TRUE(log.wait_for_frames(3, 3s));

  // Taken before the camera is closed, so the delay printed includes the closing itself.
  const auto killed_at = Clock::now();
  ASSERT_TRUE(Emulator::instance().close_camera(emulated.address));
  {
    // The lock is held while `at` and `code` are read. The block then releases it, because the
    // mutex is locked again further down and a thread that locks it twice would block itself.
    std::unique_lock lock(disconnected.mutex);
    ASSERT_TRUE(disconnected.changed.wait_for(lock, 10s, [&] { return disconnected.calls > 0; }));
    std::printf("disconnect callback %.0f ms after the camera died\n",
                std::chrono::duration<double, std::milli>(disconnected.at - killed_at).count());
    EXPECT_EQ(disconnected.code, ACS_ERR_CONNECTION_LOST);
  }
  EXPECT_FALSE(ACS_Camera_isConnected(camera));
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_CONNECTION_LOST);
  const auto stopping = Clock::now();
  ACS_Stream_stop(stream);
  // Stopping must not wait for answers from a camera that is gone.
  EXPECT_LT(Clock::now() - stopping, 500ms);
  ACS_Stream_getFrameRate(stream);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_CONNECTION_LOST);
  // Leaves time for a second callback, from stopping the stream for instance; the loss may be
  // reported once and no more.
  std::this_thread::sleep_for(300ms);
  {
    std::lock_guard lock(disconnected.mutex);
    EXPECT_EQ(disconnected.calls, 1);
  }
  const auto freeing = Clock::now();
  ACS_Camera_free(camera);
  // The camera has just been freed by hand, so TearDown must not find it again.
  cameras_.clear();
  const auto free_took = Clock::now() - freeing;
  std::printf("stop took %.0f ms, free %.0f ms after the camera died\n",
              std::chrono::duration<double, std::milli>(freeing - stopping).count(),
              std::chrono::duration<double, std::milli>(free_took).count());
  EXPECT_LT(free_took, 2s);
}

TEST_F(LoopbackCamera, FreeingACameraThatStreamsStopsItsStreams) {
  const auto emulated = Emulator::instance().add_camera();
  // Connected here and not through connect(), because this test frees the camera itself and it
  // must not be in cameras_.
  ACS_Camera* camera = ACS_Camera_alloc();
  ACS_Identity* identity = ACS_Identity_fromIpAddress(emulated.address.c_str());
  ACS_Camera_connect(camera, identity, nullptr, nullptr, nullptr, nullptr);
  ACS_Identity_free(identity);
  for (int i = 0; i < 20 && !ACS_Camera_isConnected(camera); ++i) std::this_thread::sleep_for(100ms);
  FrameLog log;
  // Both streams report to the same log, so the four frames awaited below may come from either. If
  // the connection failed there are no streams, and that wait fails.
  for (size_t index = 0; index < ACS_Camera_getStreamCount(camera); ++index) {
    ACS_Stream_start(ACS_Camera_getStream(camera, index), &FrameLog::on_image, nullptr,
                     ACS_CallbackContext{&log, nullptr});
  }
  ASSERT_TRUE(log.wait_for_frames(4, 3s));
  const auto freeing = Clock::now();
  // The streams are still running: freeing the camera has to stop them and wait for their threads
  // without hanging.
  ACS_Camera_free(camera);
  EXPECT_LT(Clock::now() - freeing, 2s);
  // `log` is still alive here, so a late callback would be counted and make the comparison fail.
  const int after = log.count();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(log.count(), after);
}

}  // namespace
