// The tool's one-stage atomic writer (tools/atomic_file.h), in process: no
// planted symlink redirects it, the target keeps its mode, a failure or a
// signal leaves no temporary.
#include "atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "tool_runner.h"

namespace quarn_tool {
namespace {

namespace fs = std::filesystem;
using quarn_tool_test::read_file;
using quarn_tool_test::scratch_dir;

void put_text(OutputSink& out) {
  out.put("new,");
  out.put("data\n");
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class AtomicFile : public ::testing::TestWithParam<bool> {
 protected:
  AtomicWriteOptions options() const { return AtomicWriteOptions{GetParam()}; }
  // One folder per variant: CTest runs the two variants at the same time.
  static fs::path scratch(const std::string& name) {
    return scratch_dir(name + (GetParam() ? "_unnamed" : "_named"));
  }
};

TEST_P(AtomicFile, SymlinksAtOldTemporaryNamesRedirectNothing) {
  const auto dir = scratch("atomic_symlink");
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "precious\n";
  // The names the old writer used (".STEM.partial-PID.EXT") and names like
  // the engine's pattern: every one a symlink to the victim.
  for (const std::string& name :
       {".t.partial-" + std::to_string(getpid()) + ".csv", std::string(".t.csv.XXXXXX")})
    fs::create_symlink(victim, dir / name);
  write_atomically(dir / "t.csv", put_text, options());
  EXPECT_EQ(read_file(victim), "precious\n");
  EXPECT_EQ(read_file(dir / "t.csv"), "new,data\n");
}

TEST_P(AtomicFile, ExistingTargetKeepsItsModeAndNewOneFollowsTheUmask) {
  const auto dir = scratch("atomic_mode");
  const fs::path target = dir / "t.csv";
  std::ofstream(target) << "old\n";
  ::chmod(target.c_str(), 0600);
  write_atomically(target, put_text, options());
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_uid, ::getuid());
  const mode_t old_mask = ::umask(027);
  write_atomically(dir / "fresh.csv", put_text, options());
  ::umask(old_mask);
  ASSERT_EQ(::stat((dir / "fresh.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Documented behaviour: the rename gives the path a new file, so another hard
// link of the old target keeps the old contents, and a symlink at the target
// is replaced, not followed.
TEST_P(AtomicFile, TheTargetPathGetsANewFile) {
  const auto dir = scratch("atomic_links");
  const fs::path target = dir / "t.csv";
  std::ofstream(target) << "old\n";
  fs::create_hard_link(target, dir / "other_name.csv");
  std::ofstream(dir / "elsewhere.csv") << "elsewhere\n";
  fs::create_symlink(dir / "elsewhere.csv", dir / "link.csv");
  write_atomically(target, put_text, options());
  write_atomically(dir / "link.csv", put_text, options());
  EXPECT_EQ(read_file(target), "new,data\n");
  EXPECT_EQ(read_file(dir / "other_name.csv"), "old\n");
  EXPECT_FALSE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(read_file(dir / "elsewhere.csv"), "elsewhere\n");
}

TEST_P(AtomicFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const auto dir = scratch("atomic_fail");
  const fs::path target = dir / "t.csv";
  std::ofstream(target) << "old\n";
  EXPECT_THROW(write_atomically(
                   target,
                   [](OutputSink& out) {
                     out.put("half");
                     throw std::runtime_error("no more");
                   },
                   options()),
               std::runtime_error);
  EXPECT_EQ(read_file(target), "old\n");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"t.csv"});
  EXPECT_THROW(write_atomically(dir / "missing" / "t.csv", put_text, options()), std::runtime_error);
}

// A child process writes with the cleanup handlers installed and is hit by
// a signal in the middle of the write: it dies by that signal and its
// temporary is gone.
TEST_P(AtomicFile, SignalDuringTheWriteRemovesTheTemporary) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    const auto dir = scratch("atomic_signal");
    const fs::path target = dir / "t.csv";
    const AtomicWriteOptions opts = options();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      install_cleanup_handlers();
      try {
        write_atomically(
            target,
            [&](OutputSink& out) {
              out.put("partial");
              ::raise(signal_number);
              out.put("never");
            },
            opts);
      } catch (...) {
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << "status " << status;
    EXPECT_TRUE(entries(dir).empty()) << "left: " << (entries(dir).empty() ? "" : entries(dir).front());
  }
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamedTemporary, AtomicFile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

}  // namespace
}  // namespace quarn_tool
