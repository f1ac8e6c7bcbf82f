// The engine's atomic writer (io/file_io.h): the target's mode and owner are
// kept, the path gets a new file (links documented), failures and planted
// symlinks change nothing, and no temporary stays behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/engine_error.h"
#include "io/file_io.h"

namespace quarn::test {
namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const char* tmp = std::getenv("QUARN_TEST_TMP");
  const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / ("atomic_write_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void save(const fs::path& path, const std::string& text) {
  write_file_atomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(AtomicWrite, ExistingTargetKeepsItsMode) {
  const auto dir = scratch("mode");
  for (const mode_t mode : {0600, 0640, 0444, 0755}) {
    const fs::path target = dir / "image.jpg";
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), mode);
    save(target, "new");
    EXPECT_EQ(text_of(target), "new");
    EXPECT_EQ(mode_of(target), mode);
    fs::remove(target);
  }
  const mode_t old_mask = ::umask(022);
  save(dir / "fresh.jpg", "x");
  ::umask(old_mask);
  EXPECT_EQ(mode_of(dir / "fresh.jpg"), 0644u);
  EXPECT_EQ(entries(dir), std::vector<std::string>{"fresh.jpg"});
}

TEST(AtomicWrite, OwnerIsKeptWherePermitted) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file another owner";
  const auto dir = scratch("owner");
  const fs::path target = dir / "image.jpg";
  std::ofstream(target) << "old";
  ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
  save(target, "new");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
}

// Documented: the rename gives the path a new file. Other hard links keep
// the old contents; a symlink at the path is replaced, its target untouched.
TEST(AtomicWrite, ThePathGetsANewFile) {
  const auto dir = scratch("links");
  const fs::path target = dir / "image.jpg";
  std::ofstream(target) << "old";
  fs::create_hard_link(target, dir / "second_name.jpg");
  save(target, "new");
  EXPECT_EQ(text_of(dir / "second_name.jpg"), "old");
  EXPECT_EQ(fs::hard_link_count(target), 1u);
  std::ofstream(dir / "elsewhere.jpg") << "elsewhere";
  fs::create_symlink(dir / "elsewhere.jpg", dir / "link.jpg");
  save(dir / "link.jpg", "new");
  EXPECT_FALSE(fs::is_symlink(dir / "link.jpg"));
  EXPECT_EQ(text_of(dir / "elsewhere.jpg"), "elsewhere");
}

TEST(AtomicWrite, FailureChangesNothingAndLeavesNoTemporary) {
  const auto dir = scratch("failure");
  EXPECT_THROW(save(dir / "missing" / "image.jpg", "x"), EngineError);
  EXPECT_TRUE(entries(dir).empty());
  const fs::path target = dir / "image.jpg";
  std::ofstream(target) << "old";
  // A folder at the target: rename fails, the temporary goes.
  fs::create_directory(dir / "folder.jpg");
  EXPECT_THROW(save(dir / "folder.jpg", "x"), EngineError);
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"folder.jpg", "image.jpg"}));
  EXPECT_EQ(text_of(target), "old");
}

}  // namespace
}  // namespace quarn::test
