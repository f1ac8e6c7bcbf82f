// Live streams under callers that call back into them: frame callbacks that
// ask the stream for its rate or stop it, a stop while a callback needs the
// stream, caller code under a streamer's image that attaches a recorder,
// recorders and cameras freed before what uses them, and a thousand cycles
// of all of it with reconnects. A watchdog turns a deadlock into a failure.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "atlas_c_sdk.h"
#include "emulator/emulator.h"
#include "support/loopback_guard.h"

namespace {

using namespace std::chrono_literals;
using quarn::emulator::Emulator;
using Clock = std::chrono::steady_clock;

// Ends the process with a message when a test does not finish in time.
class Watchdog {
 public:
  Watchdog(std::string what, std::chrono::seconds limit)
      : thread_([this, what = std::move(what), limit] {
          std::unique_lock lock(mutex_);
          if (!done_changed_.wait_for(lock, limit, [&] { return done_; })) {
            std::fprintf(stderr, "deadlock: %s did not finish within %lld s\n", what.c_str(),
                         static_cast<long long>(limit.count()));
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::thread thread_;
};

// What the frame callback does besides counting.
struct Frames {
  ACS_Stream* stream = nullptr;
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  std::atomic<bool> ask_rate{false};
  std::atomic<bool> stop_inside{false};
  std::atomic<int32_t> stop_error{-1};
  std::atomic<bool> hold{false};  // the first callback waits until let go
  bool entered = false;

  // Both callbacks do the same: a frame that could not be used (a recorder
  // attached but not recording refuses it) is still a callback.
  static void on_image(void* context) { static_cast<Frames*>(context)->called(); }
  static void on_error(ACS_Error, void* context) { static_cast<Frames*>(context)->called(); }
  void called() {
    auto& frames = *this;
    {
      std::unique_lock lock(frames.mutex);
      frames.entered = true;
      frames.changed.notify_all();
      frames.changed.wait(lock, [&] { return !frames.hold; });
    }
    if (frames.ask_rate) {
      ACS_Stream_getFrameRate(frames.stream);
      ACS_Stream_getMaxFrameRate(frames.stream);
      ACS_Stream_isStreaming(frames.stream);
    }
    if (frames.stop_inside.exchange(false)) {
      ACS_Stream_stop(frames.stream);
      frames.stop_error = ACS_getLastErrorCode();
    }
    std::lock_guard lock(frames.mutex);
    ++frames.count;
    frames.changed.notify_all();
  }
  void start() { ACS_Stream_start(stream, &on_image, &on_error, ACS_CallbackContext{this, nullptr}); }
  bool wait_for(int total, std::chrono::milliseconds limit = 5s) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return count >= total; });
  }
  int frames() {
    std::lock_guard lock(mutex);
    return count;
  }
  void let_go() {
    {
      std::lock_guard lock(mutex);
      hold = false;
    }
    changed.notify_all();
  }
};

// A thousand cycles take about 20 s; under ThreadSanitizer they took 74 s,
// so there 300 (about 30 s) keep the camera group within its time.
// QUARN_STRESS_CYCLES sets another count.
#if defined(__SANITIZE_THREAD__)
constexpr int kDefaultCycles = 300;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr int kDefaultCycles = 300;
#else
constexpr int kDefaultCycles = 1000;
#endif
#else
constexpr int kDefaultCycles = 1000;
#endif

int stress_cycles() {
  const char* text = std::getenv("QUARN_STRESS_CYCLES");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : kDefaultCycles;
}

class LoopbackStreamStress : public quarn::test::LoopbackOnlyTest {
 protected:
  void SetUp() override {
    LoopbackOnlyTest::SetUp();
    Emulator::instance().close_all();
    address_ = Emulator::instance().add_camera().address;
  }
  void TearDown() override {
    if (camera_ != nullptr) ACS_Camera_free(camera_);
    Emulator::instance().close_all();
  }

  ACS_Stream* connect() {
    if (camera_ == nullptr) camera_ = ACS_Camera_alloc();
    ACS_Identity* identity = ACS_Identity_fromIpAddress(address_.c_str());
    ACS_Camera_connect(camera_, identity, nullptr, nullptr, nullptr, nullptr);
    ACS_Identity_free(identity);
    for (int i = 0; i < 100 && !ACS_Camera_isConnected(camera_); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(ACS_Camera_isConnected(camera_)) << ACS_getLastErrorMessage();
    return ACS_Camera_getStream(camera_, 0);
  }

  std::string address_;
  Frames frames_;  // outlives the camera, whose streams call it
  ACS_Camera* camera_ = nullptr;
};

// stop() waited for the acquisition thread holding the lock that a frame
// callback asking for the frame rate needs.
TEST_F(LoopbackStreamStress, StopWhileACallbackAsksForTheFrameRateEnds) {
  Watchdog watchdog("a stop during a callback that asks for the frame rate", 60s);
  Frames& frames = frames_;
  frames.stream = connect();
  ASSERT_NE(frames.stream, nullptr);
  frames.ask_rate = true;
  frames.hold = true;
  frames.start();
  {
    std::unique_lock lock(frames.mutex);
    ASSERT_TRUE(frames.changed.wait_for(lock, 5s, [&] { return frames.entered; }));
  }
  std::thread stopping([&] { ACS_Stream_stop(frames.stream); });
  std::this_thread::sleep_for(200ms);  // lets the stop reach its wait for the thread
  frames.let_go();
  stopping.join();
  EXPECT_FALSE(ACS_Stream_isStreaming(frames.stream));
}

// From its own callback, stop() asked the thread to join itself.
TEST_F(LoopbackStreamStress, StopFromTheStreamsOwnCallbackEndsItAfterTheCallback) {
  Watchdog watchdog("a stop from the stream's own callback", 60s);
  Frames& frames = frames_;
  frames.stream = connect();
  ASSERT_NE(frames.stream, nullptr);
  frames.stop_inside = true;
  frames.start();
  ASSERT_TRUE(frames.wait_for(1));
  EXPECT_EQ(frames.stop_error, 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(frames.frames(), 1) << "no callback follows a stop";
  EXPECT_FALSE(ACS_Stream_isStreaming(frames.stream));
  frames.start();  // starts again from another thread
  ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  EXPECT_TRUE(frames.wait_for(3));
  ACS_Stream_stop(frames.stream);
}

struct UnderImage {
  ACS_Stream* stream;
  ACS_ThermalSequenceRecorder* recorder;
};

// The caller's code under the streamer's image lock attaches a recorder
// (the stream's sinks lock) while frames take the two the other way round.
TEST_F(LoopbackStreamStress, CallerCodeUnderAStreamersImageMayAttachARecorderWhileFramesArrive) {
  Watchdog watchdog("attaching a recorder inside withThermalImage", 120s);
  Frames& frames = frames_;
  frames.stream = connect();
  ACS_ThermalStreamer* streamer = ACS_ThermalStreamer_alloc_cpu(ACS_Stream_getSource(frames.stream));
  ASSERT_NE(streamer, nullptr);
  ACS_ThermalSequenceRecorder* recorder = ACS_ThermalSequenceRecorder_alloc();
  frames.start();
  ASSERT_TRUE(frames.wait_for(1));
  UnderImage under{frames.stream, recorder};
  const auto until = Clock::now() + 2s;
  while (Clock::now() < until) {
    ACS_ThermalStreamer_withThermalImage(
        streamer,
        [](ACS_ThermalImage*, void* context) {
          auto& use = *static_cast<UnderImage*>(context);
          ACS_Stream_attachRecorder(use.stream, use.recorder);
          std::this_thread::sleep_for(1ms);  // a frame arrives meanwhile now and then
          ACS_Stream_detachRecorder(use.stream);
        },
        &under);
  }
  ACS_Stream_stop(frames.stream);
  ACS_ThermalStreamer_free(streamer);
  ACS_ThermalSequenceRecorder_free(recorder);
}

// Freeing a recorder still attached, and the camera before its streamer.
TEST_F(LoopbackStreamStress, RecordersAndCamerasFreedBeforeTheirUsersLeaveNothingDangling) {
  Watchdog watchdog("freeing in the wrong order", 60s);
  Frames& frames = frames_;
  frames.stream = connect();
  ACS_ThermalStreamer* streamer = ACS_ThermalStreamer_alloc_cpu(ACS_Stream_getSource(frames.stream));
  ACS_ThermalSequenceRecorder* recorder = ACS_ThermalSequenceRecorder_alloc();
  ACS_Stream_attachRecorder(frames.stream, recorder);
  frames.start();
  ASSERT_TRUE(frames.wait_for(2));
  ACS_ThermalSequenceRecorder_free(recorder);
  const int before = frames.frames();
  EXPECT_TRUE(frames.wait_for(before + 3)) << "frames go on after the recorder is gone";
  ACS_Camera_free(camera_);
  camera_ = nullptr;
  ACS_ThermalStreamer_free(streamer);
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
}

struct Cycle {
  ACS_Stream* stream;
  ACS_ThermalSequenceRecorder* recorder;
};

TEST_F(LoopbackStreamStress, AThousandCyclesOfStartStopAttachFreeAndReconnect) {
  const int cycles = stress_cycles();
  Watchdog watchdog("the stress cycles", std::chrono::seconds(120 + cycles / 4));
  constexpr int kReconnectEvery = 50;
  const auto began = Clock::now();
  Frames& frames = frames_;
  frames.ask_rate = true;
  frames.stream = connect();
  ASSERT_NE(frames.stream, nullptr);
  int reconnects = 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    if (cycle > 0 && cycle % kReconnectEvery == 0) {
      ACS_Camera_disconnect(camera_);
      frames.stream = connect();
      ASSERT_NE(frames.stream, nullptr) << "cycle " << cycle;
      ++reconnects;
    }
    ACS_ThermalStreamer* streamer = ACS_ThermalStreamer_alloc_cpu(ACS_Stream_getSource(frames.stream));
    ACS_ThermalSequenceRecorder* recorder = ACS_ThermalSequenceRecorder_alloc();
    frames.stop_inside = cycle % 3 == 0;
    frames.start();
    ASSERT_EQ(ACS_getLastErrorCode(), 0) << "cycle " << cycle << ": " << ACS_getLastErrorMessage();
    ACS_Stream_attachRecorder(frames.stream, recorder);
    if (cycle % 10 == 0) {
      ASSERT_TRUE(frames.wait_for(frames.frames() + 1)) << "cycle " << cycle;
    }
    Cycle use{frames.stream, recorder};
    ACS_ThermalStreamer_withThermalImage(
        streamer,
        [](ACS_ThermalImage*, void* context) {
          auto& inside = *static_cast<Cycle*>(context);
          ACS_Stream_detachRecorder(inside.stream);
          ACS_Stream_attachRecorder(inside.stream, inside.recorder);
        },
        &use);
    if (cycle % 2 == 0) {
      ACS_ThermalSequenceRecorder_free(recorder);  // still attached
      ACS_Stream_stop(frames.stream);
    } else {
      ACS_Stream_stop(frames.stream);
      ACS_ThermalSequenceRecorder_free(recorder);
    }
    ACS_ThermalStreamer_free(streamer);
    ASSERT_FALSE(ACS_Stream_isStreaming(frames.stream)) << "cycle " << cycle;
  }
  EXPECT_GT(frames.frames(), cycles / 10);
  std::printf("%d cycles, %d reconnects, %d frames in %.1f s\n", cycles, reconnects, frames.frames(),
              std::chrono::duration<double>(Clock::now() - began).count());
}

}  // namespace
