// The tool against inputs and outputs that once cost users their files or
// hung it: parallel jobs under a strict umask, an output that names an input,
// a FIFO named as an input, a damaged frame, an unreadable file, a run
// killed in the middle, a folder where a recording goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/fff_fixture.h"
#include "recording_fixture.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Many jobs over many small files: before, each job set the umask to 0 for a
// moment to learn it, and two jobs interleaving left it 0 for the rest of
// the run (about half the outputs came out 0666).
TEST(HostileOutputs, ParallelJobsKeepTheUmask) {
  const auto dir = scratch_dir("umask_jobs");
  const fs::path inputs = dir / "in";
  fs::create_directories(inputs);
  constexpr int kFiles = 400;
  const std::vector<uint8_t> fff = quarn::test::valid_fff();
  for (int i = 0; i < kFiles; ++i) write_bytes(inputs / ("f" + std::to_string(i) + ".fff"), fff);
  for (const std::string command : {"temps", "convert", "render"}) {
    const fs::path out = dir / command / "nested";
    const RunResult r =
        run_tool_under("umask 077 &&", {command, "--jobs", "4", inputs.string(), "-o", out.string()});
    ASSERT_EQ(r.exit_code, 0) << command << ": " << r.err;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / command)) {
      if (entry.is_directory()) {
        EXPECT_EQ(mode_of(entry.path()), 0700u) << entry.path();
      } else {
        ++files;
        EXPECT_EQ(mode_of(entry.path()), 0600u) << entry.path();
      }
    }
    EXPECT_EQ(files, kFiles) << command;
  }
}

// Outputs wait for their flush as open files: a low limit on descriptors
// makes the run flush sooner, never fail.
TEST(HostileOutputs, AFolderRunFitsALowDescriptorLimit) {
  const auto dir = scratch_dir("few_descriptors");
  fs::create_directories(dir / "in");
  for (int i = 0; i < 100; ++i)
    write_bytes(dir / "in" / ("f" + std::to_string(i) + ".fff"), quarn::test::valid_fff());
  const RunResult r = run_tool_under(
      "ulimit -n 48 &&", {"temps", "--jobs", "2", (dir / "in").string(), "-o", (dir / "out").string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("100 done, 0 failed"), std::string::npos) << r.err;
}

struct OverwriteCase {
  std::vector<std::string> args;  // INPUT, ALIAS and SEQ stand for the paths
};

// One check in every command: an output that is an input, by name or through
// another link, is refused before anything is written.
TEST(HostileOutputs, NoCommandWritesOverItsInput) {
  const auto dir = scratch_dir("overwrite_input");
  const fs::path input = dir / "x.fff";
  const fs::path alias = dir / "alias.csv";
  const fs::path seq_alias = dir / "alias.seq";  // named as record's output must be
  write_bytes(input, quarn::test::valid_fff());
  fs::create_hard_link(input, alias);
  fs::create_hard_link(input, seq_alias);
  const std::string original = read_file(input);
  for (const OverwriteCase& c : {
           OverwriteCase{{"info", "INPUT", "-o", "INPUT"}},
           OverwriteCase{{"temps", "INPUT", "-o", "INPUT"}},
           OverwriteCase{{"temps", "INPUT", "-o", "ALIAS"}},
           OverwriteCase{{"render", "INPUT", "-o", "INPUT"}},
           OverwriteCase{{"record", "INPUT", "-o", "SEQ"}},
       }) {
    std::vector<std::string> args;
    for (const std::string& a : c.args)
      args.push_back(a == "INPUT"   ? input.string()
                     : a == "ALIAS" ? alias.string()
                     : a == "SEQ"   ? seq_alias.string()
                                    : a);
    const RunResult r = run_tool(args);
    EXPECT_EQ(r.exit_code, 2) << args[0] << " " << args.back() << ": " << r.err;
    EXPECT_NE(r.err.find("refusing to write over an input file"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(input), original) << args[0];
  }
}

// A FIFO never gets a writer here: opening it for reading once waited forever.
TEST(HostileInputs, AFifoIsAClearErrorNotAHang) {
  const auto dir = scratch_dir("fifo_input");
  const fs::path fifo = dir / "pipe.jpg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"info", fifo.string()},
           {"temps", fifo.string()},
           {"render", fifo.string(), "-o", (dir / "p.png").string()},
           {"frames", fifo.string(), "-o", (dir / "frames").string()},
       }) {
    const RunResult r = run_tool_under("timeout 20", args);
    EXPECT_NE(r.exit_code, 124) << args[0] << " still waited on the FIFO";
    EXPECT_EQ(r.exit_code, 1) << args[0] << ": " << r.err;
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << args[0] << ": " << r.err;
  }
}

TEST(HostileInputs, InfoCountsADamagedFrameAsLostAndWarns) {
  const auto dir = scratch_dir("damaged_recording");
  std::vector<uint8_t> file;
  for (int i = 0; i < 4; ++i) {
    auto frame = recording_frame();
    if (i == 2) frame[0x18] = 0xF0, frame[0x1B] = 0x7F;  // its directory lies outside the file
    file.insert(file.end(), frame.begin(), frame.end());
  }
  write_bytes(dir / "d.seq", file);
  const RunResult r = run_tool({"info", (dir / "d.seq").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto info = json_output(r);
  EXPECT_EQ(info["frames"], 4);
  EXPECT_EQ(info["frames_lost"], 1);
  EXPECT_NE(info["warnings"].dump().find("frame 2 of 4 is damaged"), std::string::npos) << info["warnings"];
  const RunResult asked = run_tool({"temps", (dir / "d.seq").string(), "--frame", "2"});
  EXPECT_EQ(asked.exit_code, 1);
  EXPECT_NE(asked.err.find("damaged"), std::string::npos) << asked.err;
  EXPECT_EQ(run_tool({"temps", (dir / "d.seq").string(), "--frame", "3"}).exit_code, 0);
}

// An unreadable file in a folder was passed over as "not a thermal image"
// and the run ended 0: it is a failure, with the system's reason.
TEST(HostileInputs, AnUnreadableFileInAFolderFailsTheRun) {
  std::string launcher;
  if (::geteuid() == 0) {
    // root reads every file: run as nobody.
    const std::string setpriv = find_program("setpriv");
    if (setpriv.empty()) GTEST_SKIP() << "tool not installed: setpriv";
    launcher = setpriv + " --reuid=65534 --regid=65534 --clear-groups";
  }
  std::string pattern = (fs::temp_directory_path() / "quarn_unreadable_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  fs::permissions(dir, fs::perms::all);
  write_bytes(dir / "a.fff", quarn::test::valid_fff());
  write_bytes(dir / "b.fff", quarn::test::valid_fff());
  fs::permissions(dir / "a.fff", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir / "b.fff", fs::perms::none);
  const RunResult r = run_tool_under(launcher, {"temps", dir.string(), "-o", (dir / "out").string()});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 done, 1 failed"), std::string::npos) << r.err;
  fs::remove_all(dir);
}

// A save killed between naming its temporary and renaming it leaves
// ".NAME.XXXXXX"; the next save to NAME removes those older than its run.
TEST(HostileOutputs, StaleTemporariesOfATargetGoAtItsNextSave) {
  const auto dir = scratch_dir("stale_temporaries");
  write_bytes(dir / "x.fff", quarn::test::valid_fff());
  const fs::path stale = dir / ".x.csv.AbC123";
  const fs::path fresh = dir / ".x.csv.XyZ789";  // another run's, still being written
  const fs::path other = dir / ".y.csv.AbC123";  // another target's
  for (const fs::path& path : {stale, fresh, other}) write_bytes(path, {1, 2, 3});
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(stale, past);
  fs::last_write_time(other, past);
  fs::last_write_time(fresh, fs::file_time_type::clock::now() + std::chrono::hours(1));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"temps", (dir / "x.fff").string(), "-o", (dir / "x.csv").string()},
           {"temps", dir.string(), "-o", dir.string()},
       }) {
    const RunResult r = run_tool(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));
    write_bytes(stale, {1, 2, 3});
    fs::last_write_time(stale, past);
  }
}

// Outputs of a run are flushed together and renamed after: a run killed at
// any moment leaves complete files under their names. (A SIGKILL between a
// temporary's naming and its rename leaves it named, complete; the next
// save to that name removes it.)
TEST(HostileOutputs, AKilledBatchLeavesOnlyCompleteFiles) {
  const auto dir = scratch_dir("killed_batch");
  const fs::path in = dir / "in";
  const fs::path out = dir / "out";
  fs::create_directories(in);
  std::vector<uint8_t> recording;
  const auto frame = quarn::test::valid_fff(quarn::ByteOrder::little);
  for (int i = 0; i < 20000; ++i) recording.insert(recording.end(), frame.begin(), frame.end());
  write_bytes(in / "long.seq", recording);
  const std::string expected = run_tool({"temps", (in / "long.seq").string()}).out;
  ASSERT_FALSE(expected.empty());
  // Killed once the first files are in place, in the middle of the run.
  const std::string script =
      shell_quote(QUARN_TOOL_PATH) + " frames " + shell_quote((in / "long.seq").string()) + " -o " +
      shell_quote(out.string()) + " 2>/dev/null & pid=$!; " + "while ! ls " + shell_quote(out.string()) +
      " 2>/dev/null | grep -q csv; do sleep 0.01; done; " + "kill -9 $pid; wait $pid; echo $?";
  FILE* shell = popen(("sh -c " + shell_quote(script)).c_str(), "r");
  ASSERT_NE(shell, nullptr);
  char status[16] = {};
  ASSERT_NE(fgets(status, sizeof status, shell), nullptr);
  pclose(shell);
  EXPECT_EQ(std::string(status), "137\n") << "the run ended by itself";
  size_t complete = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_EQ(read_file(entry.path()), expected) << entry.path();
    if (entry.path().filename().string().front() != '.') ++complete;
  }
  EXPECT_GT(complete, 0u);
}

// A folder at the output's name was found only after every frame was
// recorded, and left a full-size temporary beside it.
TEST(HostileOutputs, RecordRefusesAFolderBeforeRecording) {
  const auto dir = scratch_dir("record_into_folder");
  write_bytes(dir / "in.fff", quarn::test::valid_fff());
  fs::create_directories(dir / "out.seq");
  const RunResult r = run_tool({"record", (dir / "in.fff").string(), "-o", (dir / "out.seq").string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 2u) << "no temporary is left";
}

}  // namespace
}  // namespace quarn_tool_test
