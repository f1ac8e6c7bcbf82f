// The tool's one-stage atomic writer (tools/atomic_file.h), in process: a
// failed write or a signal leaves no temporary. What it shares with the
// engine's saves (modes, links, planted symlinks) is tested with the shared
// writer, tests/rules/atomic_write_test.cpp.
#include "atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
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
