// Files built to cost: lengths that point gigabytes past the bytes a sparse
// file holds, a damaged frame in the middle of a recording, a radiometric
// JPEG cut while a player has it open.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine_sample_support.h"
#include "sequence_fixture.h"

namespace quarn::test {
namespace {

const FrameSpec kFrame{ByteOrder::little, ByteOrder::little, RawEncoding::uncompressed, 4, 3, 18000, 0, 0};

std::string player_warnings(const ACS_ThermalSequencePlayer* player) {
  ACS_String* text = ACS_ThermalSequencePlayer_getWarnings(player);
  if (text == nullptr) return "(none: " + std::string(ACS_getLastErrorMessage()) + ")";
  std::string lines = ACS_String_get(text);
  ACS_String_free(text);
  return lines;
}

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The frame's own total length in its header, as cameras write it.
std::vector<uint8_t> frame_with_length(const FrameSpec& spec) {
  auto frame = sequence_frame(spec);
  put_at(frame, 0x34, spec.header, frame.size(), 4);
  return frame;
}

struct SparseCase {
  const char* name;
  uint64_t header_length;  // 0x34; 0 leaves it
  uint32_t raw_length;     // the raw record's directory length; 0 leaves it
  uint64_t file_size;      // the file is cut or extended (sparse) to this
  bool opens;
};

TEST(HostileSequence, LengthsPointingIntoASparseVoidCostNothing) {
  const auto frame = sequence_frame(kFrame);
  const auto dir = sequence_scratch("sparse");
  // The raw record's entry is the fixture's second directory slot.
  const size_t raw_entry = 64 + 32;
  for (const SparseCase& c : {
           SparseCase{"total length 0xFFFFFFF0", 0xFFFFFFF0u, 0, 0x100000000ull, true},
           SparseCase{"raw record of 3.5 GiB", 0, 0xE0000000u, 0xE0001000ull, false},
       }) {
    SCOPED_TRACE(c.name);
    auto bytes = frame;
    if (c.header_length) put_at(bytes, 0x34, kFrame.header, c.header_length, 4);
    if (c.raw_length) put_at(bytes, raw_entry + 0x10, kFrame.header, c.raw_length, 4);
    const auto path = write_scratch_file(dir / "sparse.seq", bytes);
    std::filesystem::resize_file(path, c.file_size);
    const long before = peak_kib();
    const ImagePtr still = open_file(path);
    const PlayerPtr player = open_player(path);
    EXPECT_LT(peak_kib() - before, 100 * 1024) << "KiB more at the peak";
    if (c.opens) {
      ASSERT_NE(still, nullptr) << ACS_getLastErrorMessage();
      EXPECT_EQ(raw_of(still.get()), frame_counts(kFrame));
      ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
      EXPECT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), 1u);
    } else {
      EXPECT_EQ(still, nullptr);
      EXPECT_EQ(player, nullptr);
      EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_CORRUPT);
      EXPECT_NE(std::string(ACS_getLastErrorMessage()).find("more than such a record ever holds"),
                std::string::npos)
          << ACS_getLastErrorMessage();
    }
    std::filesystem::remove(path);
  }
}

// A frame whose directory cannot be read is found past by its header's
// length: it fails alone, the frames after it play.
TEST(HostileSequence, ADamagedMiddleFrameFailsAloneAndTheRestStayReachable) {
  std::vector<std::vector<uint8_t>> frames;
  for (uint16_t base : {18000, 18100, 18200, 18300}) {
    FrameSpec spec = kFrame;
    spec.base = base;
    frames.push_back(frame_with_length(spec));
  }
  put_at(frames[1], 0x18, kFrame.header, 0x7FFFFFF0u, 4);  // its directory lies outside the file
  const auto dir = sequence_scratch("damaged_middle");
  const PlayerPtr player = open_player(write_scratch_file(dir / "d.seq", concatenated(frames)));
  ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
  ASSERT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), 4u);
  EXPECT_EQ(ACS_ThermalSequencePlayer_getFrame(player.get(), 1), nullptr);
  EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_CORRUPT);
  EXPECT_NE(std::string(ACS_getLastErrorMessage()).find("frame 1"), std::string::npos);
  for (size_t i : {0u, 2u, 3u}) {
    ACS_ThermalImage* image = ACS_ThermalSequencePlayer_getFrame(player.get(), i);
    ASSERT_NE(image, nullptr) << i << ": " << ACS_getLastErrorMessage();
    EXPECT_EQ(raw_of(image)[0], 18000 + 100 * i);
  }
  EXPECT_EQ(ACS_ThermalSequencePlayer_damagedFrameCount(player.get()), 1u);
  EXPECT_EQ(player_warnings(player.get()),
            "frame 1 of 4 is damaged (its record directory or records cannot be read)");
  // Without a length to follow, the damage ends the recording there.
  put_at(frames[1], 0x34, kFrame.header, 0, 4);
  const PlayerPtr cut = open_player(write_scratch_file(dir / "e.seq", concatenated(frames)));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(ACS_ThermalSequencePlayer_frameCount(cut.get()), 1u);
  EXPECT_EQ(ACS_ThermalSequencePlayer_damagedFrameCount(cut.get()), 0u);
  EXPECT_NE(player_warnings(cut.get()).find("the frames end before the file does, after frame 0: "),
            std::string::npos);
}

// The first frame is found on open, the rest on the player's own thread: the
// count waits for it, a player closed halfway stops it.
TEST(HostileSequence, ARecordingIsIndexedBehindItsFirstFrame) {
  std::vector<std::vector<uint8_t>> frames(3000, frame_with_length(kFrame));
  const auto path = write_scratch_file(sequence_scratch("indexed") / "many.seq", concatenated(frames));
  for (int closed_early = 0; closed_early < 20; ++closed_early) {
    const PlayerPtr player = open_player(path);
    ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
    EXPECT_GE(ACS_ThermalSequencePlayer_framesIndexed(player.get(), nullptr), 1u);
  }
  const PlayerPtr player = open_player(path);
  ASSERT_NE(ACS_ThermalSequencePlayer_getFrame(player.get(), 0), nullptr);
  EXPECT_EQ(ACS_ThermalSequencePlayer_frameCount(player.get()), 3000u);
  bool complete = false;
  EXPECT_EQ(ACS_ThermalSequencePlayer_framesIndexed(player.get(), &complete), 3000u);
  EXPECT_TRUE(complete);
  ACS_ThermalSequencePlayer_last(player.get());
  EXPECT_EQ(ACS_ThermalSequencePlayer_getSelectedIndex(player.get()), 2999u);
  EXPECT_FALSE(ACS_ThermalSequencePlayer_next(player.get()));
  EXPECT_EQ(player_warnings(player.get()), "");
}

// A JPEG was decoded straight from a mapping of the file: cut while open,
// the next read raised SIGBUS and ended the process.
TEST(HostileSequence, ARadiometricJpegCutWhileOpenIsAnError) {
  const auto path =
      write_scratch_file(sequence_scratch("jpeg_cut") / "cut.jpg", radiometric_jpeg(valid_fff()));
  const PlayerPtr player = open_player(path);
  ASSERT_NE(player, nullptr) << ACS_getLastErrorMessage();
  std::filesystem::resize_file(path, 100);
  EXPECT_EQ(ACS_ThermalSequencePlayer_getFrame(player.get(), 0), nullptr);
  EXPECT_NE(ACS_getLastErrorCode(), 0);
}

}  // namespace
}  // namespace quarn::test
