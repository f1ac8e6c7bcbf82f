// The shared atomic writer (rules/atomic_write.h), which the engine's saves
// and the command line's outputs both use, with an unnamed and a named
// temporary: the target keeps its mode and owner and is never left writable
// by others, the path gets a new file (links documented), planted symlinks
// redirect nothing, and a failure changes nothing and leaves no temporary.
#include "rules/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/write_error.h"

namespace quarn::rules {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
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

class AtomicWrite : public ::testing::TestWithParam<TemporaryFile::Naming> {
 protected:
  // One folder per variant: CTest runs the variants at the same time.
  static fs::path scratch(const std::string& name) {
    const char* tmp = std::getenv("QUARN_TEST_TMP");
    const bool unnamed = GetParam() == TemporaryFile::Naming::unnamed_where_possible;
    const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) /
                         ("rules_atomic_write_" + name + (unnamed ? "_unnamed" : "_named"));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }
  static void save(const fs::path& path, const std::string& text) {
    write_file_atomically(
        path, [&](TemporaryFile& file) { file.write(text); }, GetParam());
  }
};

TEST_P(AtomicWrite, ExistingTargetKeepsItsModeAndNewOneFollowsTheUmask) {
  const auto dir = scratch("mode");
  const fs::path target = dir / "image.jpg";
  // Never writable by others: 0666 and 0757 lose that bit.
  for (const auto [before, after] : std::vector<std::pair<mode_t, mode_t>>{
           {0600, 0600}, {0640, 0640}, {0444, 0444}, {0755, 0755}, {0666, 0664}, {0757, 0755}}) {
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), before);
    save(target, "new");
    EXPECT_EQ(text_of(target), "new");
    EXPECT_EQ(mode_of(target), after) << std::oct << before;
    EXPECT_EQ(entries(dir), std::vector<std::string>{"image.jpg"});
    fs::remove(target);
  }
  for (const auto [mask, mode] :
       std::vector<std::pair<mode_t, mode_t>>{{022, 0644}, {027, 0640}, {0, 0664}}) {
    const mode_t old_mask = ::umask(mask);
    save(dir / "fresh.jpg", "x");
    ::umask(old_mask);
    EXPECT_EQ(mode_of(dir / "fresh.jpg"), mode) << std::oct << mask;
    fs::remove(dir / "fresh.jpg");
  }
}

TEST_P(AtomicWrite, OwnerIsKeptWherePermitted) {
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
TEST_P(AtomicWrite, ThePathGetsANewFile) {
  const auto dir = scratch("links");
  const fs::path target = dir / "image.jpg";
  std::ofstream(target) << "old";
  fs::create_hard_link(target, dir / "second_name.jpg");
  save(target, "new");
  EXPECT_EQ(text_of(target), "new");
  EXPECT_EQ(text_of(dir / "second_name.jpg"), "old");
  EXPECT_EQ(fs::hard_link_count(target), 1u);
  std::ofstream(dir / "elsewhere.jpg") << "elsewhere";
  fs::create_symlink(dir / "elsewhere.jpg", dir / "link.jpg");
  save(dir / "link.jpg", "new");
  EXPECT_FALSE(fs::is_symlink(dir / "link.jpg"));
  EXPECT_EQ(text_of(dir / "elsewhere.jpg"), "elsewhere");
}

TEST_P(AtomicWrite, SymlinksAtTemporaryNamesRedirectNothing) {
  const auto dir = scratch("symlink");
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "precious\n";
  // An old writer's name (".STEM.partial-PID.EXT") and one of the pattern.
  for (const std::string& name :
       {".t.partial-" + std::to_string(::getpid()) + ".csv", std::string(".t.csv.XXXXXX")})
    fs::create_symlink(victim, dir / name);
  save(dir / "t.csv", "new,data\n");
  EXPECT_EQ(text_of(victim), "precious\n");
  EXPECT_EQ(text_of(dir / "t.csv"), "new,data\n");
}

TEST_P(AtomicWrite, FailureChangesNothingAndLeavesNoTemporary) {
  const auto dir = scratch("failure");
  EXPECT_THROW(save(dir / "missing" / "image.jpg", "x"), WriteError);
  EXPECT_TRUE(entries(dir).empty());
  const fs::path target = dir / "image.jpg";
  std::ofstream(target) << "old";
  EXPECT_THROW(write_file_atomically(
                   target,
                   [](TemporaryFile& file) {
                     file.write(std::string_view("half"));
                     throw std::runtime_error("no more");
                   },
                   GetParam()),
               std::runtime_error);
  // A folder at the target: the rename fails, the temporary goes.
  fs::create_directory(dir / "folder.jpg");
  EXPECT_THROW(save(dir / "folder.jpg", "x"), WriteError);
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"folder.jpg", "image.jpg"}));
  EXPECT_EQ(text_of(target), "old");
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamedTemporary, AtomicWrite,
                         ::testing::Values(TemporaryFile::Naming::unnamed_where_possible,
                                           TemporaryFile::Naming::named),
                         [](const auto& info) {
                           return info.param == TemporaryFile::Naming::named ? "Named" : "Unnamed";
                         });

}  // namespace
}  // namespace quarn::rules
