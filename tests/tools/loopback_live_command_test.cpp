// live against the engine's emulated cameras. These suites open
// network cameras: ctest runs them in a loopback-only namespace (the tool
// runs inherit it) and the fixture fails when any other interface is up.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flir_sdk/sdk_loader.h"
#include "flir_sdk/sequence_player.h"
#include "support/loopback_guard.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;

class LoopbackLiveCommand : public quarn::test::LoopbackOnlyTest {};

std::vector<std::vector<uint16_t>> raw_frames(const fs::path& file) {
  flir_sdk::SequencePlayer player(file.string());
  std::vector<std::vector<uint16_t>> frames;
  for (size_t i = 0; i < player.frame_count(); ++i) frames.push_back(player.get_frame(i)->get_raw_values());
  return frames;
}

// The emulated camera replays the recording in order, looping; what live
// records holds those frames, raw count for raw count.
TEST_F(LoopbackLiveCommand, LiveRecordsTheReplayedRecordingFrameForFrame) {
  REQUIRE_SAMPLE(source, "sc660_SampleSEQ.seq");
  const fs::path out = scratch_dir("live_record") / "copy.seq";
  const RunResult r =
      run_tool({"live", "--emulator", source.string(), "--seconds", "2", "--record", out.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("frames"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("(0 lost)"), std::string::npos) << r.err;

  flir_sdk::initialize_sdk();
  const auto replayed = raw_frames(source);
  const auto recorded = raw_frames(out);
  ASSERT_GE(recorded.size(), 2u);
  size_t expected_next = replayed.size();
  for (size_t k = 0; k < recorded.size(); ++k) {
    size_t match = replayed.size();
    for (size_t j = 0; j < replayed.size(); ++j)
      if (recorded[k] == replayed[j]) match = j;
    ASSERT_LT(match, replayed.size()) << "recorded frame " << k << " is none of the replayed frames";
    if (expected_next < replayed.size()) {
      EXPECT_EQ(match, expected_next) << "frame " << k << " out of order";
    }
    expected_next = (match + 1) % replayed.size();
  }
}

// The elapsed seconds that begin each statistics line.
std::vector<double> line_times(const std::string& text) {
  std::vector<double> times;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    double seconds = 0.0;
    EXPECT_EQ(std::sscanf(line.c_str(), "%lf s  frames", &seconds), 1) << line;
    EXPECT_NE(line.find(" frames "), std::string::npos) << line;
    times.push_back(seconds);
  }
  return times;
}

// Statistics into a file: a line for every second and one for the last
// fraction of a second, each in the file as soon as it is printed, so an interrupt
// loses none.
TEST_F(LoopbackLiveCommand, EveryStatisticsLineReachesAFileAlsoTheOneForTheLastFractionOfASecond) {
  const fs::path dir = scratch_dir("live_lines");
  struct Case {
    const char* seconds;
    std::vector<double> lines;
  };
  for (const Case& c : {Case{"3", {1.0, 2.0, 3.0}}, Case{"2.5", {1.0, 2.0, 2.5}}}) {
    SCOPED_TRACE(c.seconds);
    const fs::path out = dir / "timed.txt";
    const RunResult r = run_tool_to({"live", "--emulator", "--seconds", c.seconds}, out.string());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<double> times = line_times(read_file(out));
    ASSERT_EQ(times.size(), c.lines.size()) << read_file(out);
    // A busy machine may wake the loop a little late.
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.lines[i], 0.15) << read_file(out);
  }
  const fs::path out = dir / "interrupted.txt";
  const RunResult r =
      run_tool_under("timeout --preserve-status -s INT 3", {"live", "--emulator"}, out.string());
  EXPECT_EQ(r.signal, SIGINT) << r.err;
  const std::vector<double> times = line_times(read_file(out));
  EXPECT_FALSE(times.empty()) << r.err;
}

TEST_F(LoopbackLiveCommand, LiveWhereNoCameraAnswersFails) {
  const RunResult r = run_tool({"live", "127.0.0.200", "--seconds", "1"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("Camera connect failed"), std::string::npos) << r.err;
}

// An emulator that cannot start says which value or address is at fault and
// why. The reason once came out as "()": it was read after the next call into
// the engine had cleared it.
TEST_F(LoopbackLiveCommand, AnEmulatorThatCannotStartSaysWhichValueOrAddressAndWhy) {
  const fs::path bad = scratch_dir("emulator_reason") / "bad.seq";
  std::ofstream(bad, std::ios::binary) << std::string("FFF\0", 4) << std::string(100, '\0');
  // Runs the tool in a namespace of its own whose loopback has 127.0.0.2 only.
  const std::string one_address =
      "unshare -n sh -c 'ip link set lo up && ip addr add 127.0.0.2/8 dev lo && exec \"$0\" \"$@\"'";
  // Runs the tool while another process's emulator holds the first camera's addresses.
  const std::string addresses_taken =
      "sh -c '\"$0\" live --emulator --seconds 3 >/dev/null 2>&1 & sleep 1.5; \"$0\" \"$@\"; status=$?; "
      "wait; "
      "exit $status'";
  struct Case {
    std::string launcher;
    std::vector<std::string> args;
    std::vector<std::string> says;
  };
  const std::vector<std::string> live{"live", "--emulator", "--seconds", "1"};
  for (const Case& c : {
           Case{"", {"live", "--emulator", bad.string(), "--seconds", "1"}, {"emulator: ", bad.string()}},
           Case{"QUARN_EMULATOR_CAMERAS=17",
                live,
                {"QUARN_EMULATOR_CAMERAS is '17', but at most 16 emulated cameras fit",
                 "each needs two loopback addresses", "127.0.0.2 to 127.0.0.33"}},
           Case{"QUARN_EMULATOR_CAMERAS=abc",
                live,
                {"QUARN_EMULATOR_CAMERAS is 'abc', not a number of cameras"}},
           Case{one_address,
                live,
                {"needs two loopback addresses, 127.0.0.2 (thermal) and 127.0.0.3 (visual)",
                 "127.0.0.3 is not on any interface", "ip addr add 127.0.0.3/8 dev lo"}},
           Case{addresses_taken, live, {"cannot listen on 127.0.0.2 port 3956", "another emulator"}},
       }) {
    SCOPED_TRACE(c.launcher);
    const RunResult r = c.launcher.empty() ? run_tool(c.args) : run_tool_under(c.launcher, c.args);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.err.find("()"), std::string::npos) << r.err;
    for (const std::string& words : c.says)
      EXPECT_NE(r.err.find(words), std::string::npos) << words << "\n" << r.err;
  }
}

}  // namespace
}  // namespace quarn_tool_test
