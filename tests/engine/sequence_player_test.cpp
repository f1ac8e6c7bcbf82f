// The sequence player: frames indexed from their headers, decoded on demand
// into one image, each with its own size, byte order, encoding and time;
// damage confined to the frame it hits; selection and playback rate.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "engine_sample_support.h"
#include "sequence_fixture.h"

namespace quarn::test {
namespace {

// Each frame differs in size, so its width alone identifies it: 4, 5, 3. The capture times are
// 1000.0, 1000.5 and 1001.0 s. Selection, rate and damage tests rely on these values, so changing
// them here changes what those tests expect.
const std::vector<FrameSpec> kMixedFrames = {
    {ByteOrder::big, ByteOrder::little, RawEncoding::uncompressed, 4, 3, 18000, 1000, 0},
    {ByteOrder::little, ByteOrder::big, RawEncoding::jpegls, 5, 2, 19000, 1000, 500},
    {ByteOrder::little, ByteOrder::little, RawEncoding::png_little_endian_samples, 3, 4, 17000, 1001, 0},
};

std::vector<std::vector<uint8_t>> frames_of(const std::vector<FrameSpec>& specs) {
  std::vector<std::vector<uint8_t>> frames;
  for (const auto& spec : specs) frames.push_back(sequence_frame(spec));
  return frames;
}

TEST(SequencePlayer, FramesOfDifferentSizesOrdersAndEncodingsEachDecodeInTheSameImage) {
  const auto path =
      write_scratch_file(sequence_scratch("mixed") / "mixed.seq", concatenated(frames_of(kMixedFrames)));
  const PlayerPtr player = open_player(path);
  ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
  // Equal counts are required first, since the loop indexes the specs by frame number.
  ASSERT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), kMixedFrames.size());
  ACS_ThermalImage* first = nullptr;
  for (size_t i = 0; i < kMixedFrames.size(); ++i) {
    SCOPED_TRACE(i);
    ACS_ThermalImage* frame = ACS_ThermalSequencePlayer_getFrame(player.get(), i);
    ASSERT_NE(frame, nullptr) << ACS_getLastErrorMessage();
    // Remembers the image from the first request; later requests must return the same pointer with
    // new contents, even though size and encoding change between frames.
    if (first == nullptr) first = frame;
    EXPECT_EQ(frame, first);  // one image, reused
    EXPECT_EQ(ACS_ThermalImage_getWidth(frame), kMixedFrames[i].width);
    EXPECT_EQ(ACS_ThermalImage_getHeight(frame), kMixedFrames[i].height);
    // JPEG-LS and PNG are lossless here, so the decoded counts have to match the generated ones
    // exactly in every encoding.
    EXPECT_EQ(raw_of(frame), frame_counts(kMixedFrames[i]));
  }
  // Frame 0 is what opening the file as an image gives.
  const ImagePtr still = open_file(path);
  ASSERT_NE(still, nullptr) << ACS_getLastErrorMessage();
  // The loop left the shared image on the last frame, so frame 0 is requested again before it is
  // compared.
  EXPECT_EQ(raw_of(still.get()), raw_of(ACS_ThermalSequencePlayer_getFrame(player.get(), 0)));
}

TEST(SequencePlayer, ACutOffLastFrameIsNotCountedAndTheOthersStayReadable) {
  const auto frames = frames_of(kMixedFrames);
  auto file = concatenated(frames);
  const auto dir = sequence_scratch("truncated");
  struct Case {
    size_t cut;  // bytes removed from the end
    size_t frames;
  };
  const size_t last_raw = 32 + 2 * 3 * 4;  // the last frame's raw record
  // The cuts take one byte, then 32 + 2 * 3 * 4 = 56 bytes, then all but ten bytes of the last
  // frame. However much of it is left, only the two whole frames before it count.
  for (const Case c : {Case{1, 2}, Case{last_raw, 2}, Case{frames.back().size() - 10, 2}}) {
    SCOPED_TRACE(c.cut);
    // Each case shortens a fresh copy of the whole file, so the cuts do not add up. The previous
    // player is already closed when the file is rewritten.
    const auto path = write_scratch_file(dir / "cut.seq", {file.begin(), file.end() - c.cut});
    const PlayerPtr player = open_player(path);
    ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
    EXPECT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), c.frames);
    for (size_t i = 0; i < c.frames; ++i)
      EXPECT_NE(ACS_ThermalSequencePlayer_getFrame(player.get(), i), nullptr);
  }
  // Padding the header promises but the file lacks (as in real recordings)
  // does not cost the frame.
  auto last = frames.back();
  // The value written is the frame's real size plus four, in the little-endian order that this
  // frame's header uses. Only the claim grows; no bytes are added.
  put_at(last, 0x34, ByteOrder::little, last.size() + 4, 4);
  const auto padded = concatenated({frames[0], frames[1], last});
  const PlayerPtr player = open_player(write_scratch_file(dir / "padding.seq", padded));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), 3u);
  // Being counted is not enough: the frame must also decode although its stated extent goes past
  // the end of the file.
  EXPECT_NE(ACS_ThermalSequencePlayer_getFrame(player.get(), 2), nullptr) << ACS_getLastErrorMessage();
}

TEST(SequencePlayer, ADamagedFrameFailsAloneAndTheImageKeepsThePreviousFrame) {
  auto frames = frames_of(kMixedFrames);
  // Frame 1's JPEG-LS stream loses its end marker: the directory is intact.
  auto& damaged = frames[1];
  for (size_t i = damaged.size() - 8; i < damaged.size(); ++i) damaged[i] = 0;
  const PlayerPtr player =
      open_player(write_scratch_file(sequence_scratch("damaged") / "damaged.seq", concatenated(frames)));
  ASSERT_NE(player, nullptr);
  // Opening goes by the headers, so the damaged frame is still counted; its fault shows only when
  // it is decoded.
  ASSERT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), 3u);
  ACS_ThermalImage* image = ACS_ThermalSequencePlayer_getFrame(player.get(), 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ACS_ThermalSequencePlayer_getFrame(player.get(), 1), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_CORRUPT);
  // The message names the frame by its zero-based index, the same number the caller passed in.
  EXPECT_NE(std::string(ACS_getLastErrorMessage()).find("frame 1"), std::string::npos);
  // The pointer from frame 0 still shows frame 0, so a failed decode must not leave a half-written
  // image or a changed size behind.
  EXPECT_EQ(raw_of(image), frame_counts(kMixedFrames[0]));
  // A failure does not stop the player; the frame after the damaged one is still delivered.
  EXPECT_NE(ACS_ThermalSequencePlayer_getFrame(player.get(), 2), nullptr);
}

// Frames are read from the file when asked for, so a file cut while open
// loses those frames only: an error, never a crash.
TEST(SequencePlayer, AFileCutWhileOpenFailsForTheFramesItLost) {
  const auto frames = frames_of(kMixedFrames);
  const auto path = write_scratch_file(sequence_scratch("cut-while-open") / "cut.seq", concatenated(frames));
  const PlayerPtr player = open_player(path);
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), 3u);
  // Frames 0 and 1 stay whole and ten bytes of frame 2 remain. The player made its index before
  // the cut, so it still expects three frames.
  std::filesystem::resize_file(path, frames[0].size() + frames[1].size() + 10);
  ACS_ThermalImage* image = ACS_ThermalSequencePlayer_getFrame(player.get(), 1);
  ASSERT_NE(image, nullptr) << ACS_getLastErrorMessage();
  EXPECT_EQ(ACS_ThermalSequencePlayer_getFrame(player.get(), 2), nullptr);
  // Bytes that have vanished are a read error, unlike the corrupt code given for a frame whose
  // bytes are all there but cannot be decoded.
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_FILE_READ);
  EXPECT_NE(std::string(ACS_getLastErrorMessage()).find("frame 2"), std::string::npos);
  // The image still holds frame 1, the last one that could be read.
  EXPECT_EQ(raw_of(image), frame_counts(kMixedFrames[1]));
}

TEST(SequencePlayer, SelectionMovesWithinTheFramesAndRefusesIndicesPastTheEnd) {
  const PlayerPtr player = open_player(
      write_scratch_file(sequence_scratch("select") / "s.seq", concatenated(frames_of(kMixedFrames))));
  ASSERT_NE(player, nullptr);
  ACS_ThermalSequencePlayer* p = player.get();
  EXPECT_EQ(ACS_ThermalSequencePlayer_getSelectedIndex(p), 0u);
  // Stepping back from frame 0 returns false instead of wrapping around to the last frame.
  EXPECT_FALSE(ACS_ThermalSequencePlayer_previous(p));
  EXPECT_TRUE(ACS_ThermalSequencePlayer_next(p));
  // A width of 5 belongs to frame 1 alone, which shows that the step also changed the decoded
  // frame and not just the index.
  EXPECT_EQ(ACS_ThermalImage_getWidth(ACS_ThermalSequencePlayer_getCurrentFrame(p)), 5);
  ACS_ThermalSequencePlayer_last(p);
  EXPECT_EQ(ACS_ThermalSequencePlayer_getSelectedIndex(p), 2u);
  // At the end, next returns false and leaves the selection where it is, so a loop can run until
  // it fails.
  EXPECT_FALSE(ACS_ThermalSequencePlayer_next(p));
  EXPECT_EQ(ACS_ThermalSequencePlayer_getSelectedIndex(p), 2u);
  ACS_ThermalSequencePlayer_first(p);
  EXPECT_EQ(ACS_ThermalSequencePlayer_getSelectedIndex(p), 0u);

  // With three frames the valid indices are 0 to 2. Index 3 is refused rather than moved to the
  // nearest frame, and the selection stays at 0.
  ACS_ThermalSequencePlayer_setSelectedIndex(p, 3);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);
  EXPECT_EQ(ACS_ThermalSequencePlayer_getSelectedIndex(p), 0u);
  EXPECT_EQ(ACS_ThermalSequencePlayer_getFrame(p, 3), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_OUT_OF_RANGE);
  ACS_ThermalSequencePlayer_setSelectedIndex(p, 2);
  // A call that succeeds clears the error left by the refused ones, so the code always describes
  // the latest call.
  EXPECT_EQ(ACS_getLastErrorCode(), 0);
  EXPECT_EQ(ACS_ThermalImage_getWidth(ACS_ThermalSequencePlayer_getCurrentFrame(p)), 3);
}

TEST(SequencePlayer, PlaybackRateComesFromTimeStampsThenTheCameraAndCanBeSet) {
  const auto dir = sequence_scratch("rate");
  // Three frames over 1.5 s (1000.0, 1000.5, 1001.0 s in kMixedFrames' times).
  auto specs = kMixedFrames;
  specs[2].milliseconds = 0;
  specs[2].seconds = 1001;
  PlayerPtr player = open_player(write_scratch_file(dir / "timed.seq", concatenated(frames_of(specs))));
  ASSERT_NE(player, nullptr);
  // Neighbouring frames are 0.5 s apart, and 1 / 0.5 gives 2.0 frames per second.
  EXPECT_DOUBLE_EQ(ACS_ThermalSequencePlayer_getPlaybackRate(player.get()), 2.0);

  for (auto& spec : specs) {
    // Zero seconds means no capture time, even for the frame that still has 500 milliseconds set.
    // With no times to use, the rate of 9 stated by the camera is the next choice.
    spec.seconds = 0;
    spec.frame_rate = 9;
  }
  player = open_player(write_scratch_file(dir / "untimed.seq", concatenated(frames_of(specs))));
  ASSERT_NE(player, nullptr);
  EXPECT_DOUBLE_EQ(ACS_ThermalSequencePlayer_getPlaybackRate(player.get()), 9.0);

  ACS_ThermalSequencePlayer_setPlaybackRate(player.get(), 25.0);
  EXPECT_DOUBLE_EQ(ACS_ThermalSequencePlayer_getPlaybackRate(player.get()), 25.0);
  // A rate must be above zero. NaN needs its own case because it is neither greater nor smaller
  // than zero.
  for (double bad : {0.0, -1.0, std::nan("")}) {
    ACS_ThermalSequencePlayer_setPlaybackRate(player.get(), bad);
    EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT);
  }
  // The refused values must leave the rate set earlier in force.
  EXPECT_DOUBLE_EQ(ACS_ThermalSequencePlayer_getPlaybackRate(player.get()), 25.0);
}

TEST(SequencePlayer, OpensSingleImagesAsOneFrameAndRefusesOtherFiles) {
  const auto dir = sequence_scratch("single");
  // The same thermal block is offered bare and wrapped in a JPEG, so both files must give
  // identical counts.
  for (const auto& [name, bytes] :
       {std::pair{"one.fff", valid_fff()}, std::pair{"one.jpg", radiometric_jpeg(valid_fff())}}) {
    SCOPED_TRACE(name);
    const PlayerPtr player = open_player(write_scratch_file(dir / name, bytes));
    ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
    EXPECT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), 1u);
    ACS_ThermalImage* frame = ACS_ThermalSequencePlayer_getCurrentFrame(player.get());
    ASSERT_NE(frame, nullptr) << ACS_getLastErrorMessage();
    EXPECT_EQ(raw_of(frame), fixture_counts());
  }
  struct Refused {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t code;
  };
  auto cut_first = valid_fff();
  // One byte is missing from the only frame. In a longer recording such a frame is just left out
  // of the count, but here no whole frame remains, so opening fails as corrupt.
  cut_first.resize(cut_first.size() - 1);
  for (const auto& c :
       {Refused{"text.seq", {'h', 'e', 'l', 'l', 'o'}, ACS_ERR_NOT_THERMAL},
        Refused{"empty.seq", {}, ACS_ERR_NOT_THERMAL}, Refused{"cut.seq", cut_first, ACS_ERR_CORRUPT}}) {
    SCOPED_TRACE(c.name);
    // The error code is read after the empty pointer is gone; an empty unique_ptr calls no
    // deleter, so nothing runs in between that could replace it.
    EXPECT_EQ(open_player(write_scratch_file(dir / c.name, c.bytes)), nullptr);
    EXPECT_EQ(ACS_getLastErrorCode(), c.code);
  }
  // A missing file has its own code, so callers can tell it from one that exists but holds no
  // thermal data.
  EXPECT_EQ(open_player(dir / "missing.seq"), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_FILE_NOT_FOUND);
}

TEST(SequencePlayer, EveryFrameOfTheSampleRecordingsIsReadableAndFrameZeroIsTheStill) {
  QUARN_REQUIRE_SAMPLES();
  for (const auto& [file, frames, width] :
       {std::tuple{"sc660_SampleSEQ.seq", 2u, 640}, std::tuple{"t1030sc_SampleCSQ.csq", 8u, 1024}}) {
    SCOPED_TRACE(file);
    const PlayerPtr player = open_player(samples_dir() / file);
    ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
    ASSERT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), frames);
    // Starts empty, so frame 0 always differs from it. From frame 1 on, a player that kept
    // returning stale data would fail here.
    std::vector<uint16_t> previous;
    for (size_t i = 0; i < frames; ++i) {
      ACS_ThermalImage* frame = ACS_ThermalSequencePlayer_getFrame(player.get(), i);
      ASSERT_NE(frame, nullptr) << i << ": " << ACS_getLastErrorMessage();
      EXPECT_EQ(ACS_ThermalImage_getWidth(frame), width);
      const auto counts = raw_of(frame);
      EXPECT_NE(counts, previous) << "frame " << i << " repeats the one before";
      previous = counts;
    }
    const ImagePtr still = open_file(samples_dir() / file);
    ASSERT_NE(still, nullptr);
    // This request moves the shared image back to frame 0 after the loop; the separately opened
    // still has its own image and is unaffected.
    ACS_ThermalImage* first = ACS_ThermalSequencePlayer_getFrame(player.get(), 0);
    EXPECT_EQ(raw_of(still.get()), raw_of(first));
    // Exact equality is intended: the same counts and camera parameters must go through the same
    // calculation in both.
    EXPECT_EQ(ACS_ThermalImage_getValueAt(still.get(), 10, 10).value,
              ACS_ThermalImage_getValueAt(first, 10, 10).value);
    EXPECT_GT(ACS_ThermalSequencePlayer_getPlaybackRate(player.get()), 0.0);
  }
}

// Frames of the JPEG-LS recording are decoded ahead in the direction of the
// last step; whatever the order of the requests (forward, back, jumps, the
// frame being decoded ahead asked for at once or skipped), each frame must
// equal what a player that decodes only that frame gives.
TEST(SequencePlayer, FramesDecodedAheadEqualFramesDecodedOnDemandInAnyOrder) {
  QUARN_REQUIRE_SAMPLES();
  const auto path = samples_dir() / "t1030sc_SampleCSQ.csq";
  const PlayerPtr player = open_player(path);
  ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
  const size_t count = ACS_ThermalSequencePlayer_frameCount(player.get());
  ASSERT_EQ(count, 8u);
  // Holds the expected counts for each frame, copied out because a player's image does not outlive
  // it.
  std::vector<std::vector<uint16_t>> alone(count);
  for (size_t i = 0; i < count; ++i) {
    // A new player for each index has made no earlier step, so its first answer cannot come from a
    // frame prepared by a previous request.
    const PlayerPtr fresh = open_player(path);
    ASSERT_NE(fresh, nullptr);
    alone[i] = raw_of(ACS_ThermalSequencePlayer_getFrame(fresh.get(), i));
  }
  // One player runs through all of these: 0 to 3 forward, back to 0, then 1 and a jump to 7, which
  // skips the frame 2 that a forward step would prepare. The repeated 4 and 7 ask for the current
  // frame again, and 7 is also the end of the file.
  for (const size_t index : {0u, 1u, 2u, 3u, 2u, 1u, 0u, 1u, 7u, 6u, 5u, 0u, 4u, 4u, 5u, 3u, 7u, 7u, 6u}) {
    SCOPED_TRACE(index);
    ACS_ThermalImage* frame = ACS_ThermalSequencePlayer_getFrame(player.get(), index);
    ASSERT_NE(frame, nullptr) << ACS_getLastErrorMessage();
    EXPECT_EQ(raw_of(frame), alone[index]);
  }
}

}  // namespace
}  // namespace quarn::test
