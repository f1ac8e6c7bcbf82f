// The tool on real camera files and fixtures made from them: one read per
// file, output failures and odd names, damage reported as warnings, sequences
// and the input file protected from convert, kills that leave nothing, and
// the engine an installed program loads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "flir_sdk/check_error.h"
#include "flir_sdk/sdk_loader.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before a tool run reads it. An existing file is truncated first.
void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads four bytes at `at` in the given byte order. The caller must make sure that at + 4 does not
// pass the end of the string, since nothing is checked here. The bytes 00 00 00 64 give 100 when
// big is true and 0x64000000 when it is false.
uint32_t u32(const std::string& b, size_t at, bool big) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    // Going through uint8_t keeps a byte above 0x7F from being sign-extended, which would set all
    // the higher bits of the result.
    const uint32_t byte = static_cast<uint8_t>(b[at + i]);
    v |= big ? byte << (8 * (3 - i)) : byte << (8 * i);
  }
  return v;
}

// Offset of the first record of `type` in a plain FFF file's bytes.
size_t fff_record_offset(const std::string& fff, uint16_t type) {
  // The byte order is found by trial: the word at 0x14 is read as big-endian, and a value from 100
  // to 199 settles it. A little-endian 101 read that way is 0x65000000, far outside the range, so
  // the file is taken as little-endian.
  const bool big = [&] {
    const uint32_t v = u32(fff, 0x14, true);
    return v >= 100 && v < 200;
  }();
  // The header holds the directory's offset at 0x18 and its number of entries at 0x1C. Each entry
  // takes 32 bytes, with the record type in its first two bytes and the offset of the record's
  // data at 0x0C.
  const uint32_t directory = u32(fff, 0x18, big), count = u32(fff, 0x1C, big);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = directory + 32 * i;
    const auto t = static_cast<uint16_t>(
        big ? (static_cast<uint8_t>(fff[entry]) << 8) | static_cast<uint8_t>(fff[entry + 1])
            : (static_cast<uint8_t>(fff[entry + 1]) << 8) | static_cast<uint8_t>(fff[entry]));
    if (t == type) return u32(fff, entry + 0x0C, big);
  }
  // No entry has the type. The caller must test for npos before using the result as an index.
  return std::string::npos;
}

// Counts the entries of dir itself, not those of its subfolders, whose names begin with a dot. The
// tests use it after a save to look for temporary files left beside the target, so they give each
// such test a scratch folder of its own.
size_t count_hidden(const fs::path& dir) {
  size_t n = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".")) ++n;
  return n;
}

// Runs info on two files under strace and counts how often each full path occurs in the log. Only
// calls of the open family are traced, so each occurrence stands for one attempt to open the file,
// and -f includes those made by child processes and threads.
TEST(ReadOnce, InfoOpensEachFileOnce) {
  REQUIRE_SAMPLE(a, "e40_FLIR8565.jpg");
  REQUIRE_SAMPLE(b, "e54_FLIR0001.jpg");
  const std::string strace = find_program("strace");
  if (strace.empty()) GTEST_SKIP() << "tool not installed: strace";
  const auto dir = scratch_dir("read_once");
  const fs::path log = dir / "trace.txt";
  // LeakSanitizer cannot run under ptrace: sanitizer builds leave it out here.
  const std::string command = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + shell_quote(strace) +
                              " -f -qq -e trace=open,openat,openat2,creat -o " + shell_quote(log.string()) +
                              " " + shell_quote(QUARN_TOOL_PATH) + " info " + shell_quote(a.string()) + " " +
                              shell_quote(b.string()) + " >/dev/null 2>&1";
  // The status is zero only if strace and the tool both succeeded, so a run that broke off never
  // reaches the counting below.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string trace = read_file(log);
  for (const fs::path& file : {a, b}) {
    size_t opens = 0;
    for (size_t at = trace.find(file.string()); at != std::string::npos;
         at = trace.find(file.string(), at + 1))
      ++opens;
    EXPECT_EQ(opens, 1u) << file << " opened " << opens << " times:\n" << trace;
  }
}

// Every write to /dev/full fails with "no space left". A short text such as the help may stay in a
// buffer until it is flushed, so the tool has to notice a failure at that point too, not just
// while it prints.
TEST(OutputErrors, FullStandardOutputIsAFailure) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"info", path.string()}, std::vector<std::string>{"temps", path.string()},
        std::vector<std::string>{"--help"}}) {
    const RunResult r = run_tool_to(args, "/dev/full");
    EXPECT_EQ(r.exit_code, 1) << args[0];
    EXPECT_NE(r.err.find("standard output: No space left on device"), std::string::npos) << r.err;
  }
}

TEST(OutputErrors, NonUtf8FileNameGivesValidJson) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const auto dir = scratch_dir("non_utf8");
  // The underscore and the dot are not hexadecimal digits, so they end the \x escapes before them.
  const fs::path odd = dir / "caf\xE9_\xFF.jpg";  // Latin-1 é and a stray byte
  fs::copy_file(path, odd);
  const RunResult r = run_tool({"info", odd.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Lossy decoding changes a text only where it is invalid, so getting the same text back proves
  // that the output was valid.
  EXPECT_EQ(flir_sdk::decode_utf8_lossy(r.out), r.out) << "the JSON is valid UTF-8";
  // The file was found under its raw bytes; only the name that is printed has each bad byte
  // replaced by U+FFFD.
  EXPECT_EQ(json_output(r)["file"], (dir / "caf\xEF\xBF\xBD_\xEF\xBF\xBD.jpg").string());
}

// Runs the intact file first, so that the single warning expected later can only come from the
// changed bit.
TEST(Warnings, DamagedRecordIsReportedAndTheImageStillOpens) {
  REQUIRE_SAMPLE(path, "sc660_IR_2412.jpg");
  const auto dir = scratch_dir("crc");
  std::string bytes = read_file(path);
  const RunResult intact = run_tool({"info", path.string()});
  ASSERT_EQ(intact.exit_code, 0) << intact.err;
  EXPECT_EQ(json_output(intact)["warnings"], nlohmann::json::array()) << "its CRC-32s are right";
  // The raw data is the last record of this file: 1000 bytes into the third
  // FLIR APP1 segment lie inside it.
  size_t at = 0;
  // The explicit length 5 keeps the NUL in the search text. Each search starts one byte after the
  // previous hit, so three rounds end at the third marker.
  for (int i = 0; i < 3; ++i) at = bytes.find(std::string("FLIR\0", 5), at + 1);
  ASSERT_NE(at, std::string::npos);
  // Flipping one bit always changes the byte but moves nothing, so the JPEG segments and record
  // offsets still hold and only the checksum can tell.
  bytes[at + 1000] = static_cast<char>(bytes[at + 1000] ^ 0x01);
  write_bytes(dir / "damaged.jpg", bytes);
  const RunResult r = run_tool({"info", (dir / "damaged.jpg").string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto warnings = json_output(r)["warnings"];
  ASSERT_EQ(warnings.size(), 1u) << warnings;
  EXPECT_EQ(
      warnings[0].get<std::string>().rfind("FFF record 0x01 (raw thermal data) fails its CRC-32 check", 0),
      0u)
      << warnings;
}

// Zero and NaN are both stored straight into the file, past the checks that a command-line option
// might get. The file must still open with exit code 0, with the problem told as a warning.
TEST(Warnings, ParametersThatLeaveNoTemperatureAreNamed) {
  REQUIRE_SAMPLE(path, "t420_frame_000000_le.fff");
  const auto dir = scratch_dir("no_temperature");
  for (const auto& [name, value] : {std::pair{"e0.fff", 0.0f}, std::pair{"enan.fff", std::nanf("")}}) {
    std::string bytes = read_file(path);
    const size_t camera = fff_record_offset(bytes, 0x20);
    ASSERT_NE(camera, std::string::npos);
    // The 0x20 in the lookup above is a record type, while this one is an offset inside that
    // record. The four bytes are overwritten in place, so the file keeps its length and its
    // directory stays right.
    std::memcpy(bytes.data() + camera + 0x20, &value, 4);  // emissivity, little-endian record
    write_bytes(dir / name, bytes);
    const RunResult r = run_tool({"info", (dir / name).string()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto info = json_output(r);
    // 76800 is 320 x 240, so the whole frame is counted as invalid.
    EXPECT_EQ(info["statistics"]["invalid_pixels"], 76800);
    ASSERT_EQ(info["warnings"].size(), 1u) << info["warnings"];
    EXPECT_NE(info["warnings"][0].get<std::string>().find(
                  "No pixel has a temperature with the image's object parameters"),
              std::string::npos)
        << info["warnings"];
  }
}

// The two samples differ in the stored code: with 2 the gps member is null, with 1 it holds a
// position. The latitude is checked to within a hundredth of a degree.
TEST(InfoSections, GpsValidityFollowsTheStoredCode) {
  REQUIRE_SAMPLE(csq, "t1030sc_SampleCSQ.csq");     // code 2
  REQUIRE_SAMPLE(one, "flirone_flir_example.jpg");  // code 1
  EXPECT_TRUE(json_output(run_tool({"info", csq.string()}))["gps"].is_null());
  const auto gps = json_output(run_tool({"info", one.string()}))["gps"];
  EXPECT_GE(gps["latitude"].get<double>(), 49.01) << gps;
  EXPECT_LT(gps["latitude"].get<double>(), 49.02) << gps;
}

// Lowering the emissivity pushes part of the scene out of the calibration. The count must lie
// strictly between 0 and 180 x 180 = 32400, so that valid and invalid pixels are both present. A
// NaN that leaked into the statistics would be written as null and fail the is_number checks.
TEST(InfoSections, StatisticsCountThePixelsOutsideTheCalibration) {
  REQUIRE_SAMPLE(path, "b60_FLIR_B60.jpg");
  const RunResult r = run_tool({"info", "--emissivity", "0.8", path.string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto statistics = json_output(r)["statistics"];
  const auto invalid = statistics["invalid_pixels"].get<uint64_t>();
  EXPECT_GT(invalid, 0u) << "this scene is partly below the calibration at 0.8";
  EXPECT_LT(invalid, 180u * 180u);
  for (const char* key : {"min", "max", "avg", "std_dev"})
    EXPECT_TRUE(statistics[key].is_number()) << key << " over the valid pixels";
}

// Recounts the pixels from the temps output and brackets the tool's own count between a strict and
// a generous tally, because the CSV is rounded and the tool counts unrounded values.
TEST(InfoSections, OutOfRangePixelsAreThoseOutsideTheCamerasRange) {
  REQUIRE_SAMPLE(path, "b60_FLIR_B60.jpg");  // about -68 .. 0 °C; the camera measures -20 .. 120 °C
  const auto info = json_output(run_tool({"info", path.string()}));
  const double low = info["camera"]["range_min"].get<double>();
  const double high = info["camera"]["range_max"].get<double>();
  // The temperatures as the CSV gives them (four decimals): a pixel within
  // a rounding of an end may count either way.
  size_t surely_outside = 0, perhaps_outside = 0;
  std::string text = run_tool({"temps", path.string()}).out;
  // With line ends turned into commas, one separator splits the whole table into cells.
  std::replace(text.begin(), text.end(), '\n', ',');
  std::istringstream csv(text);
  for (std::string cell; std::getline(csv, cell, ',');) {
    if (cell.empty()) continue;
    const double t = std::stod(cell);
    // With a lower end of -20, a cell of -25 raises both tallies, -20.00005 raises only the
    // second, and -19 raises neither.
    if (t < low - 1e-4 || t > high + 1e-4) ++surely_outside;
    if (t <= low + 1e-4 || t >= high - 1e-4) ++perhaps_outside;
  }
  const auto counted = info["statistics"]["out_of_range_pixels"].get<size_t>();
  EXPECT_GT(surely_outside, 1000u);
  EXPECT_GE(counted, surely_outside);
  EXPECT_LE(counted, perhaps_outside);
  // Out of range and invalid are separate counts: these pixels lie beyond the camera's stated
  // range but still have a temperature.
  EXPECT_EQ(info["statistics"]["invalid_pixels"], 0) << "every pixel has a temperature";
}

// One refused convert: extra follows "convert INPUT" on the command line, and message is a part of
// what standard error must say.
struct ConvertCase {
  std::vector<std::string> extra;
  int exit_code;
  std::string message;
};

// Works on a copy in the scratch folder, since the point is to aim convert at its own input. All
// the refusals come before the first successful convert, because each of them also checks that the
// output file does not exist.
TEST(ConvertSequences, NeedAFrameAndNeverReplaceTheRecording) {
  REQUIRE_SAMPLE(seq, "sc660_SampleSEQ.seq");
  const auto dir = scratch_dir("convert_seq");
  const fs::path input = dir / "rec.seq";
  fs::copy_file(seq, input);
  const std::string original = read_file(input);
  const std::string out = (dir / "still.jpg").string();
  // Frames count from 0, so in a recording of 2 frames --frame 2 is the first number past the end.
  // The first two cases both target the input: one is stopped for lack of a frame number, the
  // other although it gives a valid one.
  for (const ConvertCase& c :
       {ConvertCase{{"-o", input.string()}, 2, "a recording of 2 frames"},
        ConvertCase{
            {"-o", input.string(), "--frame", "0"}, 2, "refusing to write one frame over the recording"},
        ConvertCase{{"-o", out}, 2, "choose it with --frame N"},
        ConvertCase{{"-o", out, "--frame", "2"}, 2, "--frame 2: the file has 2 frames"},
        ConvertCase{{"-o", out, "--frame", "-1"}, 2, "--frame expects a frame number"}}) {
    std::vector<std::string> args{"convert", input.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = run_tool(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(read_file(input), original);
    EXPECT_FALSE(fs::exists(out));
  }
  // Another name of the same file is the same file.
  fs::create_hard_link(input, dir / "alias.seq");
  // The two paths differ as text, so comparing names would miss this; the tool has to compare the
  // files themselves.
  EXPECT_EQ(
      run_tool({"convert", input.string(), "-o", (dir / "alias.seq").string(), "--frame", "0"}).exit_code, 2);
  EXPECT_EQ(read_file(input), original);
  const RunResult ok = run_tool({"convert", input.string(), "-o", out, "--frame", "0"});
  ASSERT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_EQ(json_output(run_tool({"info", out}))["width"], 640);
  // A later frame becomes a still with that frame's temperatures.
  const RunResult second = run_tool({"convert", input.string(), "-o", out, "--frame", "1"});
  ASSERT_EQ(second.exit_code, 0) << second.err;
  const std::string frame_one = run_tool({"temps", input.string(), "--frame", "1"}).out;
  // The still is read back through temps and must give the same CSV text as the frame it came
  // from.
  EXPECT_EQ(run_tool({"temps", out}).out, frame_one);
  // Without this, the comparison above would also pass if convert had ignored --frame and written
  // frame 0.
  EXPECT_NE(frame_one, run_tool({"temps", input.string()}).out);
}

// Writing over the input is allowed when it stays a JPEG, as with a new palette, and refused when
// the format would change under the old name.
TEST(ConvertInPlace, AStillMayStayInItsFormatOnly) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const auto dir = scratch_dir("convert_in_place");
  const fs::path input = dir / "e40.jpg";
  fs::copy_file(path, input);
  // Owner-only access is narrower than a new file usually gets, so a save that replaced the file
  // without carrying its mode over would show.
  fs::permissions(input, fs::perms::owner_read | fs::perms::owner_write);
  const RunResult refused = run_tool({"convert", input.string(), "-o", input.string(), "--format", "fff"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("refusing to replace the input with an FFF file"), std::string::npos)
      << refused.err;
  EXPECT_EQ(read_file(input), read_file(path));
  const RunResult same = run_tool({"convert", input.string(), "-o", input.string(), "--palette", "rainbow"});
  EXPECT_EQ(same.exit_code, 0) << same.err;
  EXPECT_EQ(fs::status(input).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
      << "the saved file keeps the target's mode";
  EXPECT_EQ(count_hidden(dir), 0u);
}

// Kills at varying moments of a save: whatever the moment, no temporary
// stays behind and the target is the old file or a complete new one.
TEST(InterruptedSaves, LeaveNoTemporary) {
  REQUIRE_SAMPLE(path, "t1030sc_SampleCSQ.csq");
  const auto dir = scratch_dir("killed_saves");
  const fs::path csv = dir / "t.csv";
  const fs::path jpeg = dir / "t.jpg";
  for (int round = 0; round < 12; ++round) {
    // The signal repeats every three rounds and the command every two, so twelve rounds run each
    // of the six pairs twice, at different delays from 40 to 315 ms.
    const int signal_number = round % 3 == 0 ? SIGINT : round % 3 == 1 ? SIGTERM : SIGKILL;
    const bool temps = round % 2 == 0;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      if (temps) {
        execl(QUARN_TOOL_PATH, QUARN_TOOL_PATH, "temps", path.c_str(), "-o", csv.c_str(), (char*)nullptr);
      } else {
        execl(QUARN_TOOL_PATH, QUARN_TOOL_PATH, "convert", path.c_str(), "--frame", "0", "-o", jpeg.c_str(),
              (char*)nullptr);
      }
      // Reached only if execl fails. _exit leaves without running the test program's exit handlers
      // or flushing its copied buffers a second time.
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + 25 * round));
    // The tool may already have finished by now. Its process id stays taken until waitpid collects
    // it, so the signal cannot reach another process.
    kill(child, signal_number);
    int status = 0;
    waitpid(child, &status, 0);
    // Counted after waitpid, when the tool can no longer touch the folder. SIGKILL cannot be
    // caught, so cleaning up in a signal handler would not be enough to pass these rounds.
    EXPECT_EQ(count_hidden(dir), 0u) << "round " << round;
  }
}

// A copy of the program outside the build tree must not load the build
// tree's engine: only ATLAS_C_SDK_DIR or the installed one.
TEST(EngineSearch, AnInstalledProgramIgnoresTheBuildTree) {
  // The process id in the name keeps test programs running at the same time apart, and a leftover
  // folder with the same name is cleared first.
  const fs::path outside =
      fs::temp_directory_path() / ("quarn_installed_" + std::to_string(getpid())) / "bin";
  fs::remove_all(outside.parent_path());
  fs::create_directories(outside);
  fs::copy_file(QUARN_TOOL_PATH, outside / "quarn-thermal");
  // env -u drops the variable, so only the program's built-in search is left. Standard error is
  // merged into the pipe because the messages checked below arrive there.
  const std::string command = "env -u ATLAS_C_SDK_DIR " + shell_quote((outside / "quarn-thermal").string()) +
                              " info /no/such.jpg 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  // The copy is removed before the outcome is checked, so a failed expectation leaves nothing in
  // the temporary folder.
  fs::remove_all(outside.parent_path());
  const std::vector<fs::path> places = flir_sdk::_default_sdk_dirs(std::nullopt);
  const bool installed = !places.empty() && fs::exists(places.front() / "lib" / "libatlas_c_sdk.so");
  // Both kinds of machine are covered. With an engine installed, the program gets as far as the
  // missing input; without one, it must say that it cannot locate the engine, even though the
  // build tree has one.
  if (installed) {
    EXPECT_EQ(out, "quarn-thermal: /no/such.jpg: file not found\n") << "loads the installed engine";
  } else {
    EXPECT_NE(out.find("Cannot locate FLIR Atlas C SDK"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace quarn_tool_test
