// The sequence recorder: its state table, the file appearing only on stop,
// frames read back with identical counts (uncompressed and JPEG-LS), the
// frame interval, lost frames cut cleanly off the file, and an interrupted
// recording leaving its frames readable.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "container/fff_reader.h"
#include "engine_sample_support.h"
#include "records/camera_info_decoder.h"
#include "sequence_fixture.h"

namespace quarn::test {
namespace {

namespace fs = std::filesystem;

struct RecorderDeleter {
  void operator()(ACS_ThermalSequenceRecorder* r) const noexcept { ACS_ThermalSequenceRecorder_free(r); }
};
using RecorderPtr = std::unique_ptr<ACS_ThermalSequenceRecorder, RecorderDeleter>;

RecorderPtr new_recorder() {
  return RecorderPtr(ACS_ThermalSequenceRecorder_alloc());
}

// Builds an image from a synthetic frame in memory, so recorder tests need no input file on disk.
ImagePtr image_of(const FrameSpec& spec) {
  return open_bytes(sequence_frame(spec));
}

// Temporaries the recorder left in `dir` (".NAME.XXXXXX").
std::vector<fs::path> temporaries(const fs::path& dir) {
  std::vector<fs::path> found;
  // Directory iteration leaves out the entries for the folder itself and its parent, so a leading
  // dot can only mean a real hidden file.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".")) found.push_back(entry.path());
  return found;
}

TEST(SequenceRecorder, CallsInTheWrongStateFailAndChangeNothing) {
  const auto dir = sequence_scratch("states");
  const ImagePtr image = image_of({});
  using Step = std::function<void(ACS_ThermalSequenceRecorder*)>;
  // Every case starts a recording to the same path, so a case that stops properly replaces the
  // target of an earlier one.
  const Step start = [&](auto* r) { ACS_ThermalSequenceRecorder_start(r, (dir / "s.seq").c_str()); };
  const Step stop = [](auto* r) { ACS_ThermalSequenceRecorder_stop(r); };
  const Step pause = [](auto* r) { ACS_ThermalSequenceRecorder_pause(r); };
  const Step resume = [](auto* r) { ACS_ThermalSequenceRecorder_resume(r); };
  const Step add = [&](auto* r) { ACS_ThermalSequenceRecorder_addImage(r, image.get()); };
  // The steps in before bring a new recorder into a state and must all succeed; step is the call
  // under test. The last three fields are the error code, state and frame count expected after it.
  struct Case {
    const char* name;
    std::vector<Step> before;
    Step step;
    int32_t code;
    int32_t state;
    size_t frames;
  };
  const int32_t stopped = ACS_RECORDER_STATE_STOPPED, paused = ACS_RECORDER_STATE_PAUSED,
                recording = ACS_RECORDER_STATE_RECORDING;
  const int32_t ok = ACS_SUCCESS, wrong = ACS_ERR_WRONG_STATE;
  // The fifteen rows cover each of the five calls in each of the three states. A new state or call
  // needs its own rows to keep the table complete.
  const std::vector<Case> cases = {
      {"start when stopped", {}, start, ok, recording, 0},
      {"stop when stopped", {}, stop, wrong, stopped, 0},
      {"pause when stopped", {}, pause, wrong, stopped, 0},
      {"resume when stopped", {}, resume, wrong, stopped, 0},
      {"add when stopped", {}, add, wrong, stopped, 0},
      {"add when recording", {start}, add, ok, recording, 1},
      {"start when recording", {start, add}, start, wrong, recording, 1},
      {"resume when recording", {start}, resume, wrong, recording, 0},
      {"pause when recording", {start, add}, pause, ok, paused, 1},
      {"add when paused", {start, add, pause}, add, wrong, paused, 1},
      {"pause when paused", {start, pause}, pause, wrong, paused, 0},
      {"start when paused", {start, pause}, start, wrong, paused, 0},
      {"resume when paused", {start, add, pause}, resume, ok, recording, 1},
      {"stop when paused", {start, add, pause}, stop, ok, stopped, 1},
      {"stop when recording", {start, add, add}, stop, ok, stopped, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own recorder, so no state or counter carries over from the row before.
    const RecorderPtr recorder = new_recorder();
    for (const Step& step : c.before) {
      step(recorder.get());
      ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    }
    c.step(recorder.get());
    // The message can be null when there was no error, and streaming a null string is not allowed,
    // hence the empty text.
    EXPECT_EQ(ACS_getLastErrorCode(), c.code) << (ACS_getLastErrorMessage() ? ACS_getLastErrorMessage() : "");
    EXPECT_EQ(ACS_ThermalSequenceRecorder_getState(recorder.get()), c.state);
    // The counter is expected to survive stop: two added frames still read as 2 afterwards.
    EXPECT_EQ(ACS_ThermalSequenceRecorder_getFrameCounter(recorder.get()), c.frames);
    // A frame refused because of the recorder's state is the caller's mistake and does not count
    // as lost.
    EXPECT_EQ(ACS_ThermalSequenceRecorder_getLostFramesCounter(recorder.get()), 0u);
  }
}

TEST(SequenceRecorder, RecordedFramesReadBackWithTheirCountsAndTheFileAppearsOnStop) {
  const auto dir = sequence_scratch("round_trip");
  const std::vector<FrameSpec> specs = {
      {ByteOrder::big, ByteOrder::little, RawEncoding::uncompressed, 4, 3, 18000, 1000, 0},
      {ByteOrder::little, ByteOrder::big, RawEncoding::jpegls, 5, 2, 19000, 1000, 500},
  };
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const fs::path target = dir / (compress ? "c.seq" : "u.seq");
    const RecorderPtr recorder = new_recorder();
    // Compression is chosen before start, so it applies to the whole recording.
    ACS_ThermalSequenceRecorder_Settings_setEnableCompression(recorder.get(), compress);
    ACS_ThermalSequenceRecorder_start(recorder.get(), target.c_str());
    ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    std::vector<double> temperatures;
    for (const auto& spec : specs) {
      // The image is destroyed at the end of each pass, well before stop. The recorder therefore
      // has to be finished with it when addImage returns.
      const ImagePtr image = image_of(spec);
      ASSERT_NE(image, nullptr);
      // The temperature is noted as well as the counts, because equal counts give equal
      // temperatures only if the camera parameters were recorded too.
      temperatures.push_back(ACS_ThermalImage_getValueAt(image.get(), 1, 1).value);
      ACS_ThermalSequenceRecorder_addImage(recorder.get(), image.get());
      ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    }
    EXPECT_FALSE(fs::exists(target)) << "the target appears only on stop";
    ACS_ThermalSequenceRecorder_stop(recorder.get());
    ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    // Stopping must leave the finished target and no hidden working file beside it.
    EXPECT_TRUE(temporaries(dir).empty());

    const PlayerPtr player = open_player(target);
    ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
    ASSERT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
      ACS_ThermalImage* frame = ACS_ThermalSequencePlayer_getFrame(player.get(), i);
      ASSERT_NE(frame, nullptr) << ACS_getLastErrorMessage();
      // The comparison is exact for the compressed file too, since JPEG-LS is used without loss.
      // Size changes between the two frames, so each must carry its own dimensions.
      EXPECT_EQ(raw_of(frame), frame_counts(specs[i]));
      EXPECT_DOUBLE_EQ(ACS_ThermalImage_getValueAt(frame, 1, 1).value, temperatures[i]);
    }
    // The frames keep their capture times: the rate comes back from them.
    EXPECT_DOUBLE_EQ(ACS_ThermalSequencePlayer_getPlaybackRate(player.get()), 2.0);
  }
}

TEST(SequenceRecorder, TheIntervalSkipsCloseFramesWithoutCountingThemLost) {
  const auto dir = sequence_scratch("interval");
  const RecorderPtr recorder = new_recorder();
  // The interval needs both settings: the switch that turns it on and its length in milliseconds.
  ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeEnabled(recorder.get(), true);
  ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeInMs(recorder.get(), 500);
  ACS_ThermalSequenceRecorder_start(recorder.get(), (dir / "lapse.seq").c_str());
  // Captured at 0, 0.3, 0.6 and 1.0 s: the second and the last are too close.
  for (const auto& [seconds, ms] : {std::pair{1000u, 0}, {1000u, 300}, {1000u, 600}, {1001u, 0}}) {
    FrameSpec spec;
    spec.seconds = seconds;
    spec.milliseconds = static_cast<uint16_t>(ms);
    ACS_ThermalSequenceRecorder_addImage(recorder.get(), image_of(spec).get());
    // A skipped frame still reports success; only the counter shows that it was not written.
    ASSERT_EQ(ACS_getLastErrorCode(), 0);
  }
  // Distance is measured from the last frame kept. 0.3 s is below 0.5 and is skipped, 0.6 s is
  // kept, and 1.0 s is only 0.4 s after that. Measured from the previous frame offered, the gaps
  // of 0.3, 0.3 and 0.4 s would leave just one.
  EXPECT_EQ(ACS_ThermalSequenceRecorder_getFrameCounter(recorder.get()), 2u);
  EXPECT_EQ(ACS_ThermalSequenceRecorder_getLostFramesCounter(recorder.get()), 0u);
  ACS_ThermalSequenceRecorder_stop(recorder.get());
}

// The rate a recorded frame states, in its record's byte order: the camera's
// own, or the one the interval leaves when that is lower (whole frames per
// second, 0 = none).
TEST(SequenceRecorder, FramesStateTheRateTheIntervalLeaves) {
  const auto dir = sequence_scratch("stated_rate");
  // One row for each way the stated rate is decided, with the expected result in stated.
  struct Case {
    size_t interval_ms;  // 0: no interval
    uint16_t camera_rate;
    ByteOrder order;
    uint16_t stated;
  };
  // 500 ms allows 1000 / 500 = 2 frames per second, below the camera's 30, so 2 is stated. 20 ms
  // would allow 50, so the camera's 30 stands. With no camera rate, 250 ms gives 4. 4000 ms gives
  // 0.25, which is no whole number of frames and is stated as 0.
  for (const Case& c : {Case{0, 30, ByteOrder::little, 30}, Case{500, 30, ByteOrder::little, 2},
                        Case{500, 30, ByteOrder::big, 2}, Case{20, 30, ByteOrder::big, 30},
                        Case{250, 0, ByteOrder::little, 4}, Case{4000, 9, ByteOrder::little, 0}}) {
    SCOPED_TRACE(testing::Message() << c.interval_ms << " ms, camera " << c.camera_rate << " Hz");
    const fs::path target = dir / "rate.seq";
    const RecorderPtr recorder = new_recorder();
    // The zero row switches the interval off, so the length of 0 set next has no effect.
    ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeEnabled(recorder.get(), c.interval_ms > 0);
    ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeInMs(recorder.get(), c.interval_ms);
    ACS_ThermalSequenceRecorder_start(recorder.get(), target.c_str());
    ACS_ThermalSequenceRecorder_addImage(
        recorder.get(), image_of({.records = c.order, .seconds = 1000, .frame_rate = c.camera_rate}).get());
    ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    ACS_ThermalSequenceRecorder_stop(recorder.get());
    ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
    // The record is decoded straight from the file's bytes, because the player's playback rate
    // could come from capture times instead of the stated field.
    const std::vector<uint8_t> file = read_bytes(target);
    EXPECT_EQ(decode_camera_info(fff_record_view(ByteView(file), fff_type::camera_info)).frame_rate,
              c.stated);
  }
}

TEST(SequenceRecorder, AFrameThatCannotBeWrittenIsLostAndCutOffTheFile) {
  const auto dir = sequence_scratch("lost");
  const fs::path target = dir / "full.seq";
  const ImagePtr image = image_of({});
  const size_t frame_size = sequence_frame({}).size();  // our frames are of similar size
  const RecorderPtr recorder = new_recorder();
  ACS_ThermalSequenceRecorder_start(recorder.get(), target.c_str());
  // The first frame is written before the limit is set, so there is a good frame in front of the
  // failure to protect.
  ACS_ThermalSequenceRecorder_addImage(recorder.get(), image.get());
  ASSERT_EQ(ACS_getLastErrorCode(), 0);
  // A file size limit stands in for a full disk: the second frame fits half.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  // Room for one and a half frames. Only the soft limit is lowered, because the hard limit could
  // not be raised again without privileges.
  limited.rlim_cur = frame_size + frame_size / 2;
  setrlimit(RLIMIT_FSIZE, &limited);
  ACS_ThermalSequenceRecorder_addImage(recorder.get(), image.get());
  // The code is stored rather than checked here, so the normal limit is back before a failure
  // message is written; the limit applies to every file of the process, logs included.
  const int32_t code = ACS_getLastErrorCode();
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(code, ACS_ERR_FILE_WRITE);
  EXPECT_EQ(ACS_ThermalSequenceRecorder_getLostFramesCounter(recorder.get()), 1u);
  // Recording goes on after the loss. The part already written has to be removed first, or this
  // frame would follow half a frame and could not be found.
  ACS_ThermalSequenceRecorder_addImage(recorder.get(), image.get());
  ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
  ACS_ThermalSequenceRecorder_stop(recorder.get());
  ASSERT_EQ(ACS_getLastErrorCode(), 0);
  // The first and third frames count as written; the second appears only in the lost counter.
  EXPECT_EQ(ACS_ThermalSequenceRecorder_getFrameCounter(recorder.get()), 2u);
  const PlayerPtr player = open_player(target);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), 2u) << "the cut frame left nothing behind";
}

TEST(SequenceRecorder, AnInterruptedRecordingLeavesItsFramesReadableAndNoTarget) {
  const auto dir = sequence_scratch("interrupted");
  const fs::path target = dir / "crash.seq";
  const RecorderPtr recorder = new_recorder();
  ACS_ThermalSequenceRecorder_start(recorder.get(), target.c_str());
  for (uint16_t base : {18000, 18500}) {
    FrameSpec spec;
    spec.base = base;
    ACS_ThermalSequenceRecorder_addImage(recorder.get(), image_of(spec).get());
  }
  // As a crash would leave it: the recorder never stopped.
  EXPECT_FALSE(fs::exists(target));
  const auto left = temporaries(dir);
  // Exactly one hidden file is expected: the recording in progress, which still has its temporary
  // name.
  ASSERT_EQ(left.size(), 1u);
  // The recorder still has this file open. Finding both frames in it shows that each one reaches
  // the file when it is added and does not wait in memory for stop.
  const PlayerPtr player = open_player(left[0]);
  ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
  EXPECT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), 2u);
  FrameSpec second;
  second.base = 18500;
  // Checking the later frame, with counts from 18500 to 18511, shows that the last one added is
  // complete and in its place.
  EXPECT_EQ(raw_of(ACS_ThermalSequencePlayer_getFrame(player.get(), 1)), frame_counts(second));
}

}  // namespace
}  // namespace quarn::test
