// Whole-file reading and atomic writing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "api/error_codes.h"
#include "base/engine_error.h"
#include "io/file_io.h"

namespace quarn {
namespace {

// Runs the call and turns an EngineError into its interface code, or returns 0 if nothing was
// thrown. Other exceptions pass through and fail the test.
int32_t error_code_of(auto&& call) {
  try {
    call();
  } catch (const EngineError& e) {
    return to_interface_code(e.code());
  }
  return 0;
}

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder,
    // which matters because the tests count its entries.
    folder_ = std::filesystem::temp_directory_path() / ("quarn_file_io_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(FileIo, AtomicWriteReplacesTheTargetAndLeavesNoTemporary) {
  const auto target = folder_ / "image.jpg";
  write_file_atomically(target, std::vector<uint8_t>{1, 2, 3});
  // The second content is shorter, so bytes left over from the first would show in the comparison.
  write_file_atomically(target, std::vector<uint8_t>{4, 5});
  EXPECT_EQ(read_whole_file(target), (std::vector<uint8_t>{4, 5}));
  // One entry means that the target is there and no temporary file remains beside it.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
  // The word struct is needed because stat is also the name of a function.
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IRGRP, 0u);  // not the 0600 of a temporary file
}

TEST_F(FileIo, FailuresNameTheirCauseAndKeepTheOldFile) {
  EXPECT_EQ(error_code_of([&] { read_whole_file(folder_ / "missing.jpg"); }), ACS_ERR_FILE_NOT_FOUND);
  // The folder exists, so this has to be a read failure and not "not found".
  EXPECT_EQ(error_code_of([&] { read_whole_file(folder_); }), ACS_ERR_FILE_READ);
  EXPECT_EQ(error_code_of(
                [&] { write_file_atomically(folder_ / "no" / "such" / "x.jpg", std::vector<uint8_t>{1}); }),
            ACS_ERR_FILE_WRITE);
  // A folder in the way of the rename: the write fails, the folder stays.
  std::filesystem::create_directories(folder_ / "taken" / "child");
  // A file cannot be renamed over a folder, so the failure comes at the last step, after the
  // content was written.
  EXPECT_EQ(error_code_of([&] { write_file_atomically(folder_ / "taken", std::vector<uint8_t>{1}); }),
            ACS_ERR_FILE_WRITE);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken" / "child"));
  // Only "taken" is left, so the failed writes cleaned up their temporary files.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace quarn
