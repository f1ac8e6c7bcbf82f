// The byte view, the byte writer and the file functions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "core/engine_error.h"
#include "io/byte_view.h"
#include "io/byte_writer.h"
#include "io/file_io.h"

namespace quarn {
namespace {

// Gives 0 when the call does not throw, so comparing with an error code also proves that it threw.
// Any other exception type passes through and fails the test.
int32_t error_code_of(auto&& call) {
  try {
    call();
  } catch (const EngineError& e) {
    return e.code();
  }
  return 0;
}

TEST(ByteView, ReadsBothByteOrdersAndRefusesEveryReadPastTheEnd) {
  // Twelve bytes: 00 00 80 3F is 0x3F800000 read little-endian, the float 1.0. The zero after "ab"
  // ends the text, so the 'c' behind it must not appear.
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x80, 0x3F, 'a', 'b', 0, 'c'};
  const ByteView little(bytes, ByteOrder::little);
  const ByteView big(bytes, ByteOrder::big);
  EXPECT_EQ(little.u16_at(0), 0x0201);
  EXPECT_EQ(big.u16_at(0), 0x0102);
  EXPECT_EQ(little.u32_at(0), 0x04030201u);
  EXPECT_EQ(big.u32_at(0), 0x01020304u);
  EXPECT_FLOAT_EQ(little.f32_at(4), 1.0f);
  EXPECT_EQ(little.text_at(8, 4), "ab");
  std::vector<uint16_t> pair(2);
  big.u16_array_at(0, pair);
  EXPECT_EQ(pair, (std::vector<uint16_t>{0x0102, 0x0304}));

  // Offsets near the top of the range catch a bounds check that adds first: huge + 2 wraps to 1,
  // and huge - 3 + 8 wraps to 4, both of which would seem to lie within 12 bytes.
  const uint64_t huge = std::numeric_limits<uint64_t>::max();
  // The small cases miss by little: a u32 at 9 needs byte 12, a view of 9 bytes from 4 ends at 13,
  // and seven u16 values need 14 bytes.
  for (auto read : std::initializer_list<std::function<void()>>{
           [&] { little.u32_at(9); }, [&] { little.u8_at(12); }, [&] { little.sub_view(4, 9); },
           [&] { little.sub_view(huge, 2); }, [&] { little.sub_view(2, huge); },
           [&] { little.sub_view_from(13); }, [&] { little.text_at(10, 3); },
           [&] { little.f64_at(huge - 3); },
           [&] {
             std::vector<uint16_t> out(7);
             little.u16_array_at(0, out);
           }}) {
    EXPECT_EQ(error_code_of(read), ACS_ERR_CORRUPT);
  }
  // An offset equal to the size is still valid as long as nothing is read there.
  EXPECT_EQ(little.sub_view(12, 0).size(), 0u);
}

TEST(ByteView, CursorReadsAdvanceAndSubViewsKeepTheOrder) {
  const std::vector<uint8_t> bytes = {0x00, 0x02, 0xAA, 0xBB, 0xCC};
  ByteView view(bytes, ByteOrder::big);
  EXPECT_EQ(view.read_u16(), 2);
  // Takes bytes 2 and 3 and moves the parent's cursor to 4. Offsets in the new view count from its
  // own first byte, so 0xAA is at 0.
  ByteView rest = view.read_view(2);
  EXPECT_EQ(rest.order(), ByteOrder::big);
  EXPECT_EQ(rest.u16_at(0), 0xAABB);
  EXPECT_EQ(view.remaining(), 1u);
  EXPECT_EQ(error_code_of([&] { view.read_u16(); }), ACS_ERR_CORRUPT);
  EXPECT_EQ(view.position(), 4u);  // a failed read does not move the cursor
}

TEST(ByteView, CountTimesSizeOverflowIsCaught) {
  EXPECT_EQ(checked_byte_count(1000, 32), 32000u);
  // 2^62 times 8 is 2^65, which wraps to 0 in 64 bits. Unchecked, a corrupt count would pass as an
  // empty block.
  EXPECT_EQ(error_code_of([] { checked_byte_count(uint64_t{1} << 62, 8); }), ACS_ERR_CORRUPT);
}

TEST(ByteWriter, WritesFieldsInItsOrderAndPatchesOnlyInside) {
  ByteWriter out(ByteOrder::big);
  out.u16(0x0102);
  out.u32(0x03040506);
  // The text is padded with zeros to its field width of 6, which brings the total to 2 + 4 + 6 =
  // 12 bytes.
  out.text("FLIR", 6);
  out.put_u16_at(0, 0xA0B0);
  EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0xA0, 0xB0, 3, 4, 5, 6, 'F', 'L', 'I', 'R', 0, 0}));
  // Patching never grows the buffer: a u32 at 10 would need bytes 10 to 13 of 12. The code is the
  // internal error, not the corrupt-data one that reads past the end give.
  EXPECT_EQ(error_code_of([&] { out.put_u32_at(10, 1); }), ACS_ERR_INTERNAL);
  ByteWriter little(ByteOrder::little);
  little.f32(1.0f);
  // No order is passed here, so this also pins the view's default to little-endian.
  EXPECT_FLOAT_EQ(ByteView(little.bytes()).f32_at(0), 1.0f);
}

// Gives each test an empty folder named after the process id, so that test processes running side
// by side do not disturb each other. TearDown also runs after a failed ASSERT.
class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("quarn_file_io_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(FileIo, AtomicWriteReplacesTheTargetAndLeavesNoTemporary) {
  const auto target = folder_ / "image.jpg";
  write_file_atomically(target, std::vector<uint8_t>{1, 2, 3});
  write_file_atomically(target, std::vector<uint8_t>{4, 5});
  EXPECT_EQ(read_whole_file(target), (std::vector<uint8_t>{4, 5}));
  // The target must be the only entry, which shows that neither of the two writes left its
  // temporary behind.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IRGRP, 0u);  // not the 0600 of a temporary file
}

TEST_F(FileIo, FailuresNameTheirCauseAndKeepTheOldFile) {
  EXPECT_EQ(error_code_of([&] { read_whole_file(folder_ / "missing.jpg"); }), ACS_ERR_FILE_NOT_FOUND);
  // A folder exists but cannot be read as a file, so it must give the read error and not "not
  // found".
  EXPECT_EQ(error_code_of([&] { read_whole_file(folder_); }), ACS_ERR_FILE_READ);
  // The writer does not create missing parent folders.
  EXPECT_EQ(error_code_of(
                [&] { write_file_atomically(folder_ / "no" / "such" / "x.jpg", std::vector<uint8_t>{1}); }),
            ACS_ERR_FILE_WRITE);
  // A folder in the way of the rename: the write fails, the folder stays.
  std::filesystem::create_directories(folder_ / "taken" / "child");
  EXPECT_EQ(error_code_of([&] { write_file_atomically(folder_ / "taken", std::vector<uint8_t>{1}); }),
            ACS_ERR_FILE_WRITE);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken" / "child"));
  // "taken" is the one entry expected: the failed writes must have removed their temporaries.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace quarn
