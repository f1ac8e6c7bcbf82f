// SequencePlayer, BorrowedThermalImage and SequenceRecorder over a scripted
// engine: which SDK calls they make, in what order, what they release, and
// the errors they raise.
#include <gtest/gtest.h>

#include "fake_sdk.h"
#include "flir_sdk/borrowed_thermal_image.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_values.h"
#include "flir_sdk/sequence_player.h"
#include "flir_sdk/sequence_recorder.h"

namespace flir_sdk {
namespace {

using testing::fake;
using testing::FakeSdkScope;
using testing::handle;

// The fake player has three frames; the frame image is handle 1.
size_t fake_selected = 0;
// These flags make the fakes return null without setting an error, a case the wrappers report with
// a message of their own.
bool fake_player_null = false;
bool fake_frame_null = false;

// Fills the player entries of the current table. The lambdas must convert to plain function
// pointers and so cannot capture, which is why their state lives in the globals above and in
// fake().
void install_player_fakes() {
  // The globals outlive a test, so each install starts them afresh; otherwise one test's selection
  // or null flag would leak into the next.
  fake_selected = 0;
  fake_player_null = false;
  fake_frame_null = false;
  SdkApi& api = sdk();
  api.ACS_ThermalSequencePlayer_alloc = [](const ACS_NativeChar*) -> ACS_ThermalSequencePlayer* {
    fake().record("ACS_ThermalSequencePlayer_alloc");
    return fake_player_null ? nullptr : handle<ACS_ThermalSequencePlayer>(40);
  };
  api.ACS_ThermalSequencePlayer_free = [](ACS_ThermalSequencePlayer*) {
    fake().record("ACS_ThermalSequencePlayer_free");
  };
  api.ACS_ThermalSequencePlayer_frameCount = [](const ACS_ThermalSequencePlayer*) -> size_t { return 3; };
  api.ACS_ThermalSequencePlayer_getFrame = [](ACS_ThermalSequencePlayer*, size_t index) -> ACS_ThermalImage* {
    // Recording comes first, so that an error scripted through failing_function is already in
    // error_code when the return value is chosen below.
    fake().record("ACS_ThermalSequencePlayer_getFrame");
    fake().int_args["getFrame"].push_back(static_cast<int64_t>(index));
    return fake_frame_null || fake().error_code != 0 ? nullptr : handle<ACS_ThermalImage>(1);
  };
  api.ACS_ThermalSequencePlayer_getCurrentFrame = [](ACS_ThermalSequencePlayer*) -> ACS_ThermalImage* {
    fake().record("ACS_ThermalSequencePlayer_getCurrentFrame");
    return fake_frame_null ? nullptr : handle<ACS_ThermalImage>(1);
  };
  api.ACS_ThermalSequencePlayer_first = [](ACS_ThermalSequencePlayer*) {
    fake().record("ACS_ThermalSequencePlayer_first");
    fake_selected = 0;
  };
  api.ACS_ThermalSequencePlayer_last = [](ACS_ThermalSequencePlayer*) {
    fake().record("ACS_ThermalSequencePlayer_last");
    fake_selected = 2;
  };
  api.ACS_ThermalSequencePlayer_next = [](ACS_ThermalSequencePlayer*) {
    fake().record("ACS_ThermalSequencePlayer_next");
    // With three frames the last index is 2. There the call returns false and leaves the selection
    // alone, as previous does at index 0.
    if (fake_selected == 2) return false;
    ++fake_selected;
    return true;
  };
  api.ACS_ThermalSequencePlayer_previous = [](ACS_ThermalSequencePlayer*) {
    fake().record("ACS_ThermalSequencePlayer_previous");
    if (fake_selected == 0) return false;
    --fake_selected;
    return true;
  };
  api.ACS_ThermalSequencePlayer_getSelectedIndex = [](const ACS_ThermalSequencePlayer*) {
    return fake_selected;
  };
  api.ACS_ThermalSequencePlayer_setSelectedIndex = [](ACS_ThermalSequencePlayer*, size_t index) {
    fake().record("ACS_ThermalSequencePlayer_setSelectedIndex");
    // A failed selection leaves the index unchanged, which lets a test check that the old index is
    // still reported after the throw.
    if (fake().error_code == 0) fake_selected = index;
  };
  api.ACS_ThermalSequencePlayer_getPlaybackRate = [](const ACS_ThermalSequencePlayer*) {
    // Reports 30.0 until a rate has been set, then the latest one written.
    return fake().double_args["rate"].empty() ? 30.0 : fake().double_args["rate"].back();
  };
  api.ACS_ThermalSequencePlayer_setPlaybackRate = [](ACS_ThermalSequencePlayer*, double fps) {
    fake().record("ACS_ThermalSequencePlayer_setPlaybackRate");
    fake().double_args["rate"].push_back(fps);
  };
}

class SequencePlayerTest : public ::testing::Test {
 protected:
  // scope_ is a member, so it is constructed before this body runs and the fakes go into the
  // scoped table. Installing them earlier would write to the table the scope is meant to protect.
  SequencePlayerTest() {
    testing::install_render_fakes();
    install_player_fakes();
  }
  FakeSdkScope scope_;
};

TEST_F(SequencePlayerTest, OpensThroughANativePathAndShowsPathAndCount) {
  SequencePlayer player("/data/run1.seq");
  EXPECT_EQ(fake().last_native_path, "/data/run1.seq");
  EXPECT_EQ(to_string(player), "SequencePlayer('/data/run1.seq', frames=3)");
  // A path that contains a single quote is shown in double quotes instead. The player here is a
  // temporary, so its destructor adds one free to the count below.
  EXPECT_EQ(to_string(SequencePlayer("/it's.seq")), "SequencePlayer(\"/it's.seq\", frames=3)");
  player.close();
  // The second close must not call the SDK again: the two frees counted below are one for this
  // player and one for the temporary.
  player.close();
  EXPECT_EQ(to_string(player), "SequencePlayer(closed)");
  EXPECT_EQ(fake().count("ACS_ThermalSequencePlayer_free"), 2u);  // this one and the temporary
  // Using a closed player raises an error and does not pass a released handle on.
  EXPECT_THROW(player.frame_count(), FLIRSDKError);
}

TEST_F(SequencePlayerTest, OpeningFailuresNameThePath) {
  // The scripted failure still returns handle 40 together with an error, so the constructor has
  // something to release before it throws.
  fake().failing_function = "ACS_ThermalSequencePlayer_alloc";
  try {
    SequencePlayer player("/bad.seq");
    FAIL();
  } catch (const FLIRSDKError& e) {
    // rfind with start position 0 can only match at the beginning, so this is a prefix test; the
    // details that follow in the message are left open.
    EXPECT_EQ(std::string(e.what()).rfind("Opening sequence /bad.seq: File could not be read", 0), 0u)
        << e.what();
  }
  EXPECT_EQ(fake().count("ACS_ThermalSequencePlayer_free"), 1u) << "a player returned with an error is freed";
  fake().failing_function.clear();
  // Now the allocation returns null with no error set, so there is no SDK text to quote and the
  // message is the wrapper's own.
  fake_player_null = true;
  try {
    SequencePlayer player("/none.seq");
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Failed to open sequence file: /none.seq");
  }
}

TEST_F(SequencePlayerTest, EachFrameHandedOutClosesTheOneBefore) {
  SequencePlayer player("/run.seq");
  const auto first = player.get_frame(0);
  EXPECT_EQ(to_string(*first), "BorrowedThermalImage(640x480)");
  const auto second = player.get_frame(0);
  // Both calls ask for index 0 and the fake gives handle 1 each time, so the difference is in the
  // wrapper objects: a frame is not reused even for the same index.
  EXPECT_NE(first, second);
  // The older wrapper still exists but is closed, so code that kept it sees a closed image and not
  // the pixels of a later frame.
  EXPECT_EQ(to_string(*first), "BorrowedThermalImage(closed)");
  EXPECT_TRUE(second->is_open());
  EXPECT_FALSE(second->file_path().has_value());

  // Writing the rate keeps the frame; moving the selection closes it.
  player.set_playback_rate(12.5);
  EXPECT_DOUBLE_EQ(player.playback_rate(), 12.5);
  EXPECT_TRUE(second->is_open());
  // The selection goes from 0 to 1, so this move succeeds and takes the current frame with it.
  EXPECT_TRUE(player.next());
  EXPECT_FALSE(second->is_open());
  // first and last return nothing and are run through member pointers, each with a newly fetched
  // frame, so each must close a frame by itself.
  for (auto move : {&SequencePlayer::first, &SequencePlayer::last}) {
    const auto frame = player.get_current_frame();
    (player.*move)();
    EXPECT_FALSE(frame->is_open());
  }
  // The loop ended with last, which leaves index 2 selected, so next has nowhere to go and returns
  // false.
  EXPECT_FALSE(player.next()) << "on the last frame";
  player.first();
  EXPECT_FALSE(player.previous()) << "on the first frame";
  // The image belongs to the player, so closing a borrowed wrapper may only drop what the wrapper
  // made itself. Freeing the image here would release a handle the player still uses.
  EXPECT_EQ(fake().count("ACS_ThermalImage_free"), 0u) << "the player's image is never freed";
}

// Follows a colorizer from its creation by the first render to its release, with the user closing
// the frame before the player does. Close therefore has to tolerate a second call.
TEST_F(SequencePlayerTest, RenderingMakesAColorizerThatClosingTheFrameReleasesOnce) {
  SequencePlayer player("/run.seq");
  auto frame = player.get_frame(1);
  fake().picture_bytes.assign(16 * 2, 7);
  EXPECT_EQ(frame->render_to_picture().width, 4);
  EXPECT_EQ(fake().count("ACS_ImageColorizer_alloc"), 1u);
  frame->close();  // closed by its user first
  EXPECT_EQ(fake().count("ACS_ImageColorizer_free"), 1u);
  // Fetching another frame makes the player close the previous one, which is already closed; the
  // colorizer count must stay at 1.
  player.get_frame(2);  // the player's release of it does nothing more
  player.close();
  EXPECT_EQ(fake().count("ACS_ImageColorizer_free"), 1u);
  EXPECT_EQ(fake().count("ACS_ThermalImage_free"), 0u);
}

TEST_F(SequencePlayerTest, FrameErrorsLeaveNoCurrentFrame) {
  SequencePlayer player("/run.seq");
  const auto before = player.get_frame(0);
  fake().failing_function = "ACS_ThermalSequencePlayer_getFrame";
  fake().failing_code = ACS_ERR_OUT_OF_RANGE;
  fake().error_text = "Value out of range";
  try {
    // The fake has frames 0 to 2 but does no range check; the failure comes from the scripted
    // error, and the message must repeat the index asked for.
    player.get_frame(7);
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("getFrame(7): Value out of range", 0), 0u) << e.what();
  }
  // The earlier frame is closed even though the new request failed, so after an error the player
  // has no open frame left.
  EXPECT_FALSE(before->is_open());
  fake().failing_function.clear();
  // Null without an error is a separate path: with failing_function cleared, only the missing
  // pointer tells the player that something went wrong.
  fake_frame_null = true;
  try {
    player.get_current_frame();
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "getCurrentFrame returned NULL");
  }
  fake().failing_function = "ACS_ThermalSequencePlayer_setSelectedIndex";
  EXPECT_THROW(player.set_selected_index(9), FLIRSDKError);
  // The index comes from the engine and not from a copy of the rejected 9, so it still reads 0.
  EXPECT_EQ(player.selected_index(), 0u);
}

TEST(BorrowedThermalImage, RefusesANullHandle) {
  try {
    // The null check sits in the constructor, so a borrowed image without a handle cannot exist.
    BorrowedThermalImage image(nullptr);
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "BorrowedThermalImage: received NULL pointer");
  }
}

// Fills the recorder entries of the current table. Arguments are kept in fake().int_args under
// short keys, so tests can check what was passed as well as which calls were made.
void install_recorder_fakes() {
  SdkApi& api = sdk();
  api.ACS_ThermalSequenceRecorder_alloc = []() -> ACS_ThermalSequenceRecorder* {
    fake().record("ACS_ThermalSequenceRecorder_alloc");
    // Any entry under "null_recorder" switches the allocation to null; a test pushes one when it
    // wants that failure.
    return fake().int_args["null_recorder"].empty() ? handle<ACS_ThermalSequenceRecorder>(50) : nullptr;
  };
  api.ACS_ThermalSequenceRecorder_free = [](ACS_ThermalSequenceRecorder*) {
    fake().record("ACS_ThermalSequenceRecorder_free");
  };
  api.ACS_ThermalSequenceRecorder_start = [](ACS_ThermalSequenceRecorder*, const ACS_NativeChar*) {
    fake().record("ACS_ThermalSequenceRecorder_start");
  };
  api.ACS_ThermalSequenceRecorder_stop = [](ACS_ThermalSequenceRecorder*) {
    fake().record("ACS_ThermalSequenceRecorder_stop");
  };
  api.ACS_ThermalSequenceRecorder_addImage = [](ACS_ThermalSequenceRecorder*, const ACS_ThermalImage* image) {
    fake().record("ACS_ThermalSequenceRecorder_addImage");
    // The pointer is stored as an integer so that a test can tell which image handle was passed.
    fake().int_args["image"].push_back(reinterpret_cast<intptr_t>(image));
  };
  api.ACS_ThermalSequenceRecorder_getState = [](const ACS_ThermalSequenceRecorder*) {
    return RECORDER_STATE_RECORDING;
  };
  api.ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeEnabled = [](ACS_ThermalSequenceRecorder*,
                                                                            bool enabled) {
    fake().record("setFrameIntervalTimeEnabled");
    fake().int_args["enabled"].push_back(enabled);
  };
  api.ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeInMs = [](ACS_ThermalSequenceRecorder*,
                                                                         size_t ms) {
    fake().record("setFrameIntervalTimeInMs");
    fake().int_args["ms"].push_back(static_cast<int64_t>(ms));
  };
}

class SequenceRecorderTest : public ::testing::Test {
 protected:
  SequenceRecorderTest() { install_recorder_fakes(); }
  FakeSdkScope scope_;
};

// The enabled flag is sent each time, while the time is sent only when the interval is enabled and
// the time is not zero. So (true, 0) and (false, 500) make one call, and (true, 250) makes two,
// flag first.
TEST_F(SequenceRecorderTest, FrameIntervalSetsATimeOnlyWhenEnabledWithOne) {
  SequenceRecorder recorder;
  struct Case {
    bool enabled;
    size_t ms;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{true, 0, {"setFrameIntervalTimeEnabled"}}, Case{false, 500, {"setFrameIntervalTimeEnabled"}},
        Case{true, 250, {"setFrameIntervalTimeEnabled", "setFrameIntervalTimeInMs"}}}) {
    // Clears the allocation recorded by the constructor and the calls of the previous case, so the
    // comparison sees this case alone.
    fake().calls.clear();
    recorder.set_frame_interval(c.enabled, c.ms);
    EXPECT_EQ(fake().calls, c.calls);
  }
  // int_args is not cleared between cases, so this covers all three: the 500 given with a disabled
  // interval never reached the SDK.
  EXPECT_EQ(fake().int_args["ms"], std::vector<int64_t>{250});
}

// One recorder goes through a failing start, stop and add, then is closed by its destructor. The
// failures must leave it usable, and only one free may follow.
TEST_F(SequenceRecorderTest, ErrorsCarryTheirContextsAndClosingReleasesOnce) {
  {
    SequenceRecorder recorder;
    EXPECT_EQ(recorder.state(), RECORDER_STATE_RECORDING);
    fake().failing_function = "ACS_ThermalSequenceRecorder_start";
    try {
      recorder.start("/out/run.seq");
      FAIL();
    } catch (const FLIRSDKError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Recorder start /out/run.seq: ", 0), 0u) << e.what();
    }
    EXPECT_LT(fake().index_of("ACS_getErrorMessage"), fake().index_of("ACS_NativeString_free"))
        << "checked before the native path's release resets the error";
    fake().failing_function = "ACS_ThermalSequenceRecorder_stop";
    EXPECT_THROW(recorder.stop(), FLIRSDKError);
    fake().failing_function = "ACS_ThermalSequenceRecorder_addImage";
    ThermalImage image("/x.jpg");
    EXPECT_THROW(recorder.add_image(image), FLIRSDKError);
    // The failed add still recorded its argument: handle 1, the image's own SDK handle, was passed
    // before the error was raised.
    EXPECT_EQ(fake().int_args["image"],
              std::vector<int64_t>{reinterpret_cast<intptr_t>(handle<ACS_ThermalImage>(1))});
    fake().failing_function.clear();
    image.close();
    EXPECT_THROW(recorder.add_image(image), FLIRSDKError);
    // The one call counted is the failed add with the open image; the attempt with the closed
    // image throws before it gets to the SDK.
    EXPECT_EQ(fake().count("ACS_ThermalSequenceRecorder_addImage"), 1u)
        << "a closed image never reaches the SDK";
  }  // leaving the scope closes
  EXPECT_EQ(fake().count("ACS_ThermalSequenceRecorder_free"), 1u);
  // Set only after the first recorder is gone, because the entry makes later allocations return
  // null.
  fake().int_args["null_recorder"].push_back(1);
  try {
    SequenceRecorder recorder;
    FAIL();
  } catch (const FLIRSDKError& e) {
    EXPECT_STREQ(e.what(), "Failed to allocate SequenceRecorder");
  }
}

}  // namespace
}  // namespace flir_sdk
