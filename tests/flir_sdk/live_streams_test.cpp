// ThermalStream and VisualStream over a scripted engine: the pipeline they
// build, the pictures, settings before and after start, the frame rate, the
// recorder, and the order of stopping and closing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "camera_fakes.h"
#include "fake_sdk.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sequence_recorder.h"
#include "flir_sdk/thermal_stream.h"
#include "flir_sdk/visual_stream.h"

namespace flir_sdk {
namespace {

using testing::camera_fake;
using testing::fake;
using testing::FakeSdkScope;
using testing::handle;

// The scope member is built before SetUp runs, so the camera and stream functions are installed on
// top of the basic fakes and go away with them after each test. The stream handle is a bare number
// that nothing dereferences.
class LiveStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::install_camera_fakes();
    testing::install_stream_fakes();
  }
  FakeSdkScope scope;
  ACS_Stream* stream = handle<ACS_Stream>(66);
};

TEST_F(LiveStreamTest, ThermalStartBuildsThePipelineInOrder) {
  ThermalStream thermal(stream);
  // Constructing the object makes no recorded call; the pipeline is built by start().
  EXPECT_TRUE(fake().calls.empty());
  thermal.start();
  const std::vector<std::string> expected = {"ACS_Stream_getSource",
                                             "ACS_ThermalStreamer_alloc_cpu",
                                             "ACS_ThermalStreamer_asColorizer",
                                             "ACS_ThermalStreamer_asStreamer",
                                             "ACS_Streamer_asRenderer",
                                             "ACS_Renderer_setOutputColorSpace",
                                             "ACS_Stream_start"};
  EXPECT_EQ(fake().calls, expected);
  EXPECT_EQ(fake().int_args["colorSpace"], std::vector<int64_t>{4});
  // No functions given: the SDK still gets two callbacks, and calling them is harmless.
  ASSERT_NE(camera_fake().on_image, nullptr);
  ASSERT_NE(camera_fake().on_stream_error, nullptr);
  // Without a deleter the SDK has nothing to release the context with, so the context remains the
  // stream object's own.
  EXPECT_EQ(camera_fake().stream_context.deleter, nullptr);
  camera_fake().on_image(camera_fake().stream_context.context);
  camera_fake().on_stream_error(ACS_Error{ACS_ERR_INTERNAL, nullptr}, camera_fake().stream_context.context);
  // A second start on a stream already started is refused with an error.
  EXPECT_THROW(thermal.start(), FLIRSDKError);
}

TEST_F(LiveStreamTest, FramesAndErrorsReachTheCallerFromTheEngineThread) {
  std::thread::id frame_on;
  int frames = 0;
  int32_t error_code = 0;
  ThermalStream thermal(stream);
  thermal.start([&] { ++frames, frame_on = std::this_thread::get_id(); },
                [&](ACS_Error error) { error_code = error.code; });
  // A copy, so the thread works from its own callbacks and context and does not touch the shared
  // fake.
  const testing::CameraFake engine = camera_fake();
  std::thread([&] {
    engine.on_image(engine.stream_context.context);
    engine.on_image(engine.stream_context.context);
    engine.on_stream_error(ACS_Error{ACS_ERR_FILE_READ, nullptr}, engine.stream_context.context);
  }).join();
  // join() has ordered the thread's writes before these reads, which is why plain variables are
  // enough here.
  EXPECT_EQ(frames, 2);
  // The caller's function runs directly on the thread that delivers the frame, not on the one that
  // called start().
  EXPECT_NE(frame_on, std::this_thread::get_id());
  EXPECT_EQ(error_code, ACS_ERR_FILE_READ);
}

// Start failures of both classes, each with its own text.
TEST_F(LiveStreamTest, StartFailuresNameTheirStep) {
  struct Case {
    bool visual;
    bool source_null;
    bool streamer_null;
    bool start_fails;
    std::string message_start;
  };
  // In the rows where start fails, the text is put together from the fake's error_text,
  // error_detail and failing_code, after a context that differs between the thermal and the visual
  // class.
  const Case cases[] = {
      {false, true, false, false, "Stream_getSource returned NULL"},
      {false, false, true, false, "ThermalStreamer_alloc_cpu returned NULL"},
      {false, false, false, true, "Stream_start: File could not be read (details: disk on fire, code: 4)"},
      {true, true, false, false, "Stream_getSource returned NULL"},
      {true, false, true, false, "VisualStreamer_alloc returned NULL"},
      {true, false, false, true,
       "Stream_start (visual): File could not be read (details: disk on fire, code: 4)"},
  };
  for (const Case& c : cases) {
    // The fake lives on across the rows, so each row sets all three switches and leaves nothing
    // over from the row before.
    camera_fake().source_null = c.source_null;
    camera_fake().streamer_null = c.streamer_null;
    // record() sets the last error when the named call is made, so the failure appears only at
    // that step of the pipeline.
    fake().failing_function = c.start_fails ? "ACS_Stream_start" : "";
    try {
      if (c.visual)
        VisualStream(stream).start();
      else
        ThermalStream(stream).start();
      ADD_FAILURE() << "expected FLIRSDKError: " << c.message_start;
    } catch (const FLIRSDKError& e) {
      EXPECT_EQ(std::string(e.what()), c.message_start);
    }
  }
}

TEST_F(LiveStreamTest, BeforeStartNothingReachesTheSdk) {
  ThermalStream thermal(stream);
  EXPECT_FALSE(thermal.update_and_render());
  EXPECT_FALSE(thermal.render_to_picture());
  thermal.set_palette(PalettePreset::RAINBOW);
  thermal.set_auto_scale(true);
  thermal.set_temperature_unit(TemperatureUnit::KELVIN);
  thermal.set_scale_range(20.0, 40.0);
  bool called = false;
  // With no streamer there is no image to lock, so the function is not called at all, rather than
  // called with null.
  thermal.with_thermal_image([&](ACS_ThermalImage*) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(fake().calls.empty());
  VisualStream visual(stream);
  EXPECT_FALSE(visual.update_and_render());
}

TEST_F(LiveStreamTest, StopAsksFirstAndStopsOnlyARunningStream) {
  ThermalStream thermal(stream);
  thermal.stop();
  // Even before start, stop() asks the SDK whether the stream runs; the answer no is what holds
  // back the stop call.
  EXPECT_EQ(fake().count("ACS_Stream_isStreaming"), 1u);
  EXPECT_EQ(fake().count("ACS_Stream_stop"), 0u);
  thermal.start();
  thermal.stop();
  EXPECT_EQ(fake().count("ACS_Stream_stop"), 1u);
  EXPECT_FALSE(thermal.is_streaming());
}

// Closed: queries answer false and pictures none without asking the SDK;
// settings do nothing; a stream still running is stopped before the
// streamer goes; the stream handle, the camera's, is never released.
TEST_F(LiveStreamTest, CloseStopsReleasesOnceAndSilencesTheObject) {
  ThermalStream thermal(stream);
  thermal.start();
  thermal.close();
  EXPECT_LT(fake().index_of("ACS_Stream_stop"), fake().index_of("ACS_ThermalStreamer_free"));
  // Closing again must not free the streamer a second time.
  thermal.close();
  EXPECT_EQ(fake().count("ACS_ThermalStreamer_free"), 1u);
  // Emptied here so that the check below covers just the calls made on the closed object.
  fake().calls.clear();
  EXPECT_FALSE(thermal.is_streaming());
  EXPECT_FALSE(thermal.is_thermal());
  EXPECT_FALSE(thermal.is_dual());
  EXPECT_FALSE(thermal.update_and_render());
  thermal.set_palette(PalettePreset::IRON);
  thermal.set_scale_range(1.0, 2.0);
  thermal.stop();
  EXPECT_TRUE(fake().calls.empty());
  // Unlike the settings and the yes-or-no queries, these two throw once the stream is closed.
  EXPECT_THROW(thermal.get_frame_rate(), FLIRSDKError);
  EXPECT_THROW(thermal.detach_recorder(), FLIRSDKError);

  {
    // The block ends with the stream still running, so the destructor has to do what close() does.
    VisualStream visual(stream);
    visual.start();
  }
  EXPECT_EQ(fake().count("ACS_VisualStreamer_free"), 1u);
  // The list was emptied after the thermal stream closed, so the one stop counted here belongs to
  // the visual stream.
  EXPECT_EQ(fake().count("ACS_Stream_stop"), 1u);
}

TEST_F(LiveStreamTest, SettingsReachTheColorizerAndTheLockedImage) {
  ThermalStream thermal(stream);
  thermal.start();
  // Drops the calls made by start(), so the positions compared below come from the settings alone.
  fake().calls.clear();
  thermal.set_palette(PalettePreset::ARCTIC);
  EXPECT_EQ(fake().last_int_arg, code_of(PalettePreset::ARCTIC));
  thermal.set_temperature_unit(TemperatureUnit::FAHRENHEIT);
  EXPECT_EQ(fake().last_int_arg, 1);
  // The unit changes inside the locked access, not after it.
  EXPECT_LT(fake().index_of("ACS_ThermalImage_setTemperatureUnit"),
            fake().index_of("withThermalImage returns"));
  thermal.set_auto_scale(true);
  EXPECT_EQ(fake().auto_scale_calls.back(), true);

  ACS_ThermalImage* seen = nullptr;
  thermal.with_thermal_image([&](ACS_ThermalImage* image) { seen = image; });
  EXPECT_EQ(seen, handle<ACS_ThermalImage>(74));
  // An exception from the caller's function must come out of with_thermal_image with its type
  // kept, although that function runs inside the SDK's locked access.
  EXPECT_THROW(thermal.with_thermal_image([](ACS_ThermalImage*) { throw std::runtime_error("caller bug"); }),
               std::runtime_error);
}

// Range first (Celsius unit field, valid state), then automatic scaling off;
// off also when the image has no scale object.
TEST_F(LiveStreamTest, ScaleRangeIsSetThenAutoScaleSwitchedOff) {
  ThermalStream thermal(stream);
  thermal.start();
  fake().calls.clear();
  thermal.set_scale_range(20.0, 40.0);
  // The fake stores the two ends of the range in turn, minimum first.
  ASSERT_EQ(fake().scale_set.size(), 2u);
  EXPECT_EQ(fake().scale_set[0].value, 20.0);
  EXPECT_EQ(fake().scale_set[1].value, 40.0);
  EXPECT_EQ(fake().scale_set[0].unit, 0);
  EXPECT_EQ(fake().scale_set[1].state, 1);
  EXPECT_LT(fake().index_of("ACS_Scale_setScale"), fake().index_of("ACS_Colorizer_setAutoScale"));
  EXPECT_EQ(fake().auto_scale_calls.back(), false);

  // Without a scale object there is nowhere to set the range, yet automatic scaling must still be
  // switched off, exactly once.
  fake().scale_view = false;
  fake().auto_scale_calls.clear();
  thermal.set_scale_range(20.0, 40.0);
  EXPECT_EQ(fake().auto_scale_calls, std::vector<bool>{false});
}

TEST_F(LiveStreamTest, FrameRatesPassThroughUnchanged) {
  ThermalStream thermal(stream);
  EXPECT_EQ(thermal.get_min_frame_rate(), 1.0);
  EXPECT_EQ(thermal.get_max_frame_rate(), 60.0);
  // 240 lies above the reported maximum of 60 and is still handed on: the class does not clamp, so
  // accepting or refusing a rate is left to the SDK.
  thermal.set_frame_rate(240.0);
  EXPECT_EQ(camera_fake().rates_set, std::vector<double>{240.0});
  EXPECT_EQ(thermal.get_frame_rate(), 240.0);
}

// A row stride wider than the pixels: update_and_render hands the rows as
// they are, render_to_picture exactly width x height pixels.
TEST_F(LiveStreamTest, PicturesAreCopiedAndPacked) {
  fake().picture_width = 2;
  fake().picture_height = 2;
  // Two pixels take 8 bytes, so a stride of 12 leaves 4 padding bytes per row: 24 bytes for the
  // raw picture, and 2 * 2 * 4 = 16 once packed.
  fake().picture_stride = 12;
  fake().picture_bytes = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0};
  // The same picture goes through both classes, which must agree; only the stream under test is
  // started.
  for (bool visual : {false, true}) {
    ThermalStream thermal(stream);
    VisualStream visual_stream(stream);
    auto render = [&] { return visual ? visual_stream.update_and_render() : thermal.update_and_render(); };
    auto picture = [&] { return visual ? visual_stream.render_to_picture() : thermal.render_to_picture(); };
    if (visual)
      visual_stream.start();
    else
      thermal.start();
    const auto raw = render();
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->stride, 12);
    EXPECT_EQ(raw->bytes.size(), 24u);
    const auto packed = picture();
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->width, 2);
    EXPECT_EQ(packed->stride, 8);
    EXPECT_EQ(packed->bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  }
  // Sizes that do not add up give no picture rather than a read past the buffer.
  fake().picture_stride = 4;
  // A row of 2 pixels needs 8 bytes, more than the stride of 4 now set.
  ThermalStream thermal(stream);
  thermal.start();
  EXPECT_FALSE(thermal.update_and_render());
}

TEST_F(LiveStreamTest, RecorderIsAttachedAndDetachedWhileStreaming) {
  fake().calls.clear();
  // Installed before the recorder is built, so that the handle attach_recorder passes on is the
  // known 77.
  sdk().ACS_ThermalSequenceRecorder_alloc = [] { return handle<ACS_ThermalSequenceRecorder>(77); };
  sdk().ACS_ThermalSequenceRecorder_free = [](ACS_ThermalSequenceRecorder*) {};
  SequenceRecorder recorder;
  ThermalStream thermal(stream);
  thermal.start();
  thermal.attach_recorder(recorder);
  EXPECT_EQ(camera_fake().attached, handle<ACS_ThermalSequenceRecorder>(77));
  thermal.detach_recorder();
  EXPECT_EQ(camera_fake().attached, nullptr);
  recorder.close();
  // A closed recorder is refused, even though the stream itself is still running.
  EXPECT_THROW(thermal.attach_recorder(recorder), FLIRSDKError);
}

}  // namespace
}  // namespace flir_sdk
