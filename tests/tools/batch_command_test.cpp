// Commands over many files: order, failures, the summary, output folders,
// the progress bar, and the single-file forms that must not change.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;

// The "file" values of info's output, in order.
std::vector<std::string> files_in(const std::string& json) {
  std::vector<std::string> files;
  // The pattern contains a parenthesis followed by a quote, which would end a plain raw string,
  // hence the re delimiter. The regex needs a name because the iterator refers to it while it
  // runs. Escapes inside a path are not decoded.
  const std::regex file(R"re("file": "([^"]*)")re");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), file); it != std::sregex_iterator(); ++it)
    files.push_back((*it)[1]);
  return files;
}

// A survey folder of sample copies with a broken file in the middle.
struct Survey {
  // The scratch root. The images lie in its subfolder site, which leaves room beside them for
  // outputs that a walk of site does not meet.
  fs::path dir;
  std::vector<std::string> names;
};

// Builds seven files that look thermal: IR_0 to IR_5 in site, with IR_3 cut short, and IR_9 in
// site/roof. With readme.txt added, the expected counts follow: a plain run of site gives 5 done,
// 1 failed and 2 skipped (readme.txt and roof), and a run with -r gives 6 done, 1 failed and 1
// skipped.
Survey make_survey(const std::string& name, const fs::path& e40, const fs::path& a320) {
  Survey s{scratch_dir(name), {}};
  fs::create_directories(s.dir / "site" / "roof");
  for (int i = 0; i < 6; ++i) {
    const std::string file = "IR_" + std::to_string(i) + ".jpg";
    // Even numbers are copies of e40 and odd ones of a320, so neighbouring results differ.
    fs::copy_file(i % 2 ? a320 : e40, s.dir / "site" / file);
    s.names.push_back(file);
  }
  // Thermal by its first bytes, broken after them.
  std::ofstream(s.dir / "site" / "IR_3.jpg", std::ios::binary | std::ios::trunc)
      << read_file(e40).substr(0, 30000);
  std::ofstream(s.dir / "site" / "readme.txt") << "site notes\n";
  fs::copy_file(e40, s.dir / "site" / "roof" / "IR_9.jpg");
  return s;
}

TEST(BatchInfo, OutputInInputOrderABadFileInTheMiddleFailsAloneAndIsSummed) {
  REQUIRE_SAMPLE(e40, "e40_FLIR8565.jpg");
  REQUIRE_SAMPLE(a320, "a320_file-20171218-161159.jpg");
  const Survey s = make_survey("batch_order", e40, a320);
  // Three jobs may finish in any order, yet the output has to follow the input order.
  const RunResult r = run_tool({"info", "--jobs", "3", (s.dir / "site").string()});
  // One failed file makes the exit code 1 even though the others were written.
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> files = files_in(r.out);
  std::vector<std::string> expected;
  // IR_3 is left out: a failed file has no entry in the output, just a line on the error output.
  for (const char* n : {"IR_0", "IR_1", "IR_2", "IR_4", "IR_5"})
    expected.push_back((s.dir / "site" / (std::string(n) + ".jpg")).string());
  EXPECT_EQ(files, expected);
  // The output has to remain one complete JSON array despite the failure in the middle.
  EXPECT_EQ(r.out.front(), '[');
  EXPECT_EQ(r.out.substr(r.out.size() - 3), "\n]\n");
  EXPECT_NE(r.err.find("quarn-thermal: " + (s.dir / "site" / "IR_3.jpg").string() + ": "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("readme.txt: skipped, not a thermal image"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("roof: skipped, a folder"), std::string::npos) << r.err;
  EXPECT_TRUE(r.err.ends_with("5 done, 1 failed, 2 skipped\n")) << r.err;
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << "no progress bar when the error output is a file";

  const RunResult deep = run_tool({"info", "-r", "--jobs=2", (s.dir / "site").string()});
  // The subfolder's image comes after those of the folder itself.
  EXPECT_EQ(files_in(deep.out).back(), (s.dir / "site" / "roof" / "IR_9.jpg").string());
  EXPECT_TRUE(deep.err.ends_with("6 done, 1 failed, 1 skipped\n")) << deep.err;

  const RunResult good = run_tool({"info", e40.string(), a320.string()});
  EXPECT_EQ(good.exit_code, 0);
  // With nothing skipped, the summary leaves that part out.
  EXPECT_EQ(good.err, "2 done, 0 failed\n");
}

TEST(BatchTemps, OneCsvPerInputInTheOutputFolderKeepingSubfolders) {
  REQUIRE_SAMPLE(e40, "e40_FLIR8565.jpg");
  REQUIRE_SAMPLE(a320, "a320_file-20171218-161159.jpg");
  const Survey s = make_survey("batch_temps", e40, a320);
  // Beside site and not inside it, so the recursive walk does not come across its own output.
  const fs::path out = s.dir / "csv";
  const RunResult r = run_tool({"temps", "-r", (s.dir / "site").string(), "-o", out.string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.out.empty());
  for (const char* n : {"IR_0.csv", "IR_1.csv", "IR_5.csv", "roof/IR_9.csv"})
    EXPECT_TRUE(fs::exists(out / n)) << n;
  // The broken input must not leave an empty or partial table behind.
  EXPECT_FALSE(fs::exists(out / "IR_3.csv"));
  // The same values as the one-file form.
  EXPECT_EQ(read_file(out / "IR_1.csv"), run_tool({"temps", (s.dir / "site" / "IR_1.jpg").string()}).out);
  // Several inputs and no folder to put them in.
  const RunResult no_folder = run_tool({"temps", e40.string(), a320.string()});
  // Code 2 marks a request that cannot be carried out as given, as opposed to 1 for files that
  // failed along the way.
  EXPECT_EQ(no_folder.exit_code, 2);
  EXPECT_NE(no_folder.err.find("needs -o FOLDER"), std::string::npos);
}

TEST(BatchConvert, IntoTheInputsOwnFolderNeverOverwritesAnInput) {
  REQUIRE_SAMPLE(e40, "e40_FLIR8565.jpg");
  const fs::path dir = scratch_dir("batch_convert");
  fs::copy_file(e40, dir / "a.jpg");
  fs::copy_file(e40, dir / "b.jpg");
  const std::string before = read_file(dir / "a.jpg");
  // The output folder is the inputs' own folder, so a.jpg would be written onto itself. The tool
  // has to move on to a free name, a-2.jpg.
  const RunResult r = run_tool({"convert", (dir / "a.jpg").string(), (dir / "b.jpg").string(), "-o",
                                dir.string(), "--palette", "rainbow"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(read_file(dir / "a.jpg"), before);
  EXPECT_EQ(read_file(dir / "a-2.jpg").substr(0, 2), "\xFF\xD8");
  EXPECT_TRUE(fs::exists(dir / "b-2.jpg"));
  // This run takes the whole folder, including the two files written by the run above, so four
  // inputs give four outputs.
  const RunResult fff = run_tool({"convert", dir.string(), "--format", "fff", "-o", (dir / "fff").string()});
  ASSERT_EQ(fff.exit_code, 0) << fff.err;
  for (const char* n : {"a.fff", "a-2.fff", "b.fff", "b-2.fff"})
    EXPECT_EQ(read_file(dir / "fff" / n).substr(0, 4), std::string("FFF\0", 4)) << n;
}

struct MismatchCase {
  std::string output;
  std::vector<std::string> extra;
  // 0 when the file has to be written, 2 when the name has to be refused.
  int exit_code;
};

TEST(ConvertNames, TheExtensionMustMatchTheFormat) {
  REQUIRE_SAMPLE(e40, "e40_FLIR8565.jpg");
  const fs::path dir = scratch_dir("convert_names");
  // Without --format, .png and .tiff are refused. The extension is compared without regard to
  // case, so .JPEG passes, and a name with no extension has nothing to contradict. Every row needs
  // its own output name, because the check below takes an existing file as proof that this row
  // wrote it.
  const MismatchCase cases[] = {{"x.png", {}, 2},
                                {"x.tiff", {}, 2},
                                {"x.fff", {"--format", "jpeg"}, 2},
                                {"x.jpg", {"--format", "fff"}, 2},
                                {"x.JPEG", {"--format", "jpeg"}, 0},
                                {"plain", {"--format", "fff"}, 0}};
  for (const MismatchCase& c : cases) {
    std::vector<std::string> args{"convert", e40.string(), "-o", (dir / c.output).string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = run_tool(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.output << ": " << r.err;
    // A refusal has to come before any output is created.
    EXPECT_EQ(fs::exists(dir / c.output), c.exit_code == 0) << c.output;
  }
  // With no extension to go by, the content shows that --format was obeyed.
  EXPECT_EQ(read_file(dir / "plain").substr(0, 4), std::string("FFF\0", 4));
}

// Runs the tool with its error output on a pseudo-terminal; returns what it wrote there.
std::string error_output_on_terminal(const std::vector<std::string>& args) {
  int master = -1;
  // The child starts with the pseudo-terminal as its input, output and error output, and the
  // parent reads the other end through master.
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // Standard output is sent away so that the JSON does not mix with the text under test.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    // execv takes pointers to non-const char but does not change the strings. They belong to args,
    // which stays alive until the program is replaced.
    std::vector<char*> argv{const_cast<char*>(QUARN_TOOL_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(QUARN_TOOL_PATH, argv.data());
    ::_exit(127);
  }
  std::string text;
  char buffer[4096];
  // Everything is read before waitpid: a child blocked on a full terminal buffer would never exit
  // if the parent waited first. The terminal turns "\n" into "\r\n", so callers do better to look
  // for fragments than for whole lines.
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child has closed the terminal
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return text;
}

TEST(BatchProgress, ABarOnATerminalOnly) {
  REQUIRE_SAMPLE(e40, "e40_FLIR8565.jpg");
  REQUIRE_SAMPLE(a320, "a320_file-20171218-161159.jpg");
  const Survey s = make_survey("batch_progress", e40, a320);
  const std::string terminal = error_output_on_terminal({"info", "-r", (s.dir / "site").string()});
  EXPECT_NE(terminal.find("\r["), std::string::npos) << terminal;
  // The total covers the thermal files, with the failed one counted as finished: 6 done + 1 failed
  // = 7. The readme is not part of it.
  EXPECT_NE(terminal.find("7/7"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("6 done, 1 failed"), std::string::npos) << terminal;
  // The bar is wiped before the summary, so a terminal shows it alone.
  EXPECT_NE(terminal.find("\r\033[K6 done"), std::string::npos) << terminal;
  // A single file shows no bar even on a terminal.
  EXPECT_EQ(error_output_on_terminal({"info", e40.string()}), "");
}

TEST(SingleFile, InfoAddsDateTakenPaletteAndSpanWithStoredFloatsShort) {
  REQUIRE_SAMPLE(path, "e40_FLIR8565.jpg");
  const RunResult r = run_tool({"info", path.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto info = json_output(r);
  EXPECT_TRUE(info["palette"].is_string() || info["palette"].is_null()) << info["palette"];
  // An ASSERT, because the next check reads members of this object.
  ASSERT_TRUE(info["span"].is_object()) << info["span"];
  EXPECT_LT(info["span"]["low"].get<double>(), info["span"]["high"].get<double>());
  // Numbers the camera stores as floats are written with the float's own
  // digits: each is the shortest text that reads back to that float.
  const std::string parameters = r.out.substr(r.out.find("\"parameters\""), 600);
  // The raw text is searched, since parsing would lose the digits as written. A stored 0.95f
  // widened to double would print as 0.949999988079071, while its own shortest text is 0.95; seven
  // or more decimals give the widening away.
  EXPECT_FALSE(std::regex_search(parameters, std::regex(R"(_temp": -?\d+\.\d{7,})"))) << parameters;
  EXPECT_FALSE(std::regex_search(parameters, std::regex(R"("emissivity": \d\.\d{7,})"))) << parameters;
  for (const char* key : {"emissivity", "distance", "humidity", "reflected_temp", "atmospheric_temp"})
    EXPECT_TRUE(info["parameters"][key].is_number()) << key;
}

TEST(SingleFile, DateTakenIsTheCamerasLocalTimeAsExifToolReadsIt) {
  REQUIRE_SAMPLE(any, "e40_FLIR8565.jpg");
  size_t compared = 0;
  // The sample named above just serves to find the folder; the loop takes every image that has an
  // ExifTool companion file.
  for (const auto& entry : fs::directory_iterator(any.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".exif.json") || name.starts_with("i7_")) continue;  // i7: raw data stripped
    // Drops the ten characters of ".exif.json", so x.jpg.exif.json leads to x.jpg.
    const fs::path image = entry.path().parent_path() / name.substr(0, name.size() - 10);
    std::smatch m;
    // The matches in m point into this string, so it has to outlive their use below.
    const std::string exif = read_file(entry.path());
    if (!std::regex_search(exif, m,
                           std::regex(R"re("FLIR:DateTimeOriginal": "(\d+):(\d+):(\d+) ([^"]+)")re")))
      continue;
    // Just the date's colons and the space change: 2012:03:04 05:06:07.890+01:00 becomes
    // 2012-03-04T05:06:07.890+01:00. A fraction and an offset are compared as they stand.
    const std::string expected = m[1].str() + "-" + m[2].str() + "-" + m[3].str() + "T" + m[4].str();
    const RunResult r = run_tool({"info", image.string()});
    EXPECT_EQ(json_output(r)["date_taken"], expected) << name;
    ++compared;
  }
  // Files without a date are passed over in the loop, so this minimum keeps the test from passing
  // with little or nothing compared.
  EXPECT_GE(compared, 10u);
}

TEST(BatchRender, ASurveyWithOneFixedSpanAndOnlyPngNames) {
  REQUIRE_SAMPLE(e40, "e40_FLIR8565.jpg");
  REQUIRE_SAMPLE(a320, "a320_file-20171218-161159.jpg");
  const fs::path dir = scratch_dir("batch_render");
  fs::copy_file(e40, dir / "one.jpg");
  fs::copy_file(a320, dir / "two.jpg");
  const RunResult r = run_tool({"render", dir.string(), "--span", "20", "30", "-o", (dir / "png").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // A PNG starts with the byte 0x89, so its letters are at positions 1 to 3.
  for (const char* n : {"one.png", "two.png"}) EXPECT_EQ(read_file(dir / "png" / n).substr(1, 3), "PNG") << n;
  const RunResult wrong = run_tool({"render", e40.string(), "-o", (dir / "x.jpg").string()});
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_FALSE(fs::exists(dir / "x.jpg"));
}

TEST(SingleFile, TempsValuesAreTheStatisticsOnlyRoundedInPrint) {
  REQUIRE_SAMPLE(path, "a320_file-20171218-161159.jpg");
  const RunResult temps = run_tool({"temps", path.string()});
  const RunResult info = run_tool({"info", path.string()});
  ASSERT_EQ(temps.exit_code, 0);
  double lowest = 1e300;
  // Steps through the table number by number. For "1.5,2.5\n", strtod stops at the comma, p moves
  // past it to 2.5, then past the newline to the closing zero, which ends the loop. Text that is
  // no number would be read as 0, so this relies on a table without headings.
  for (const char* p = temps.out.c_str(); *p;) {
    char* end = nullptr;
    // The order of the arguments matters: with lowest first, a NaN compares false and lowest is
    // kept.
    lowest = std::min(lowest, std::strtod(p, &end));
    p = *end ? end + 1 : end;
  }
  const double min = json_output(info)["statistics"]["min"].get<double>();
  char printed[32];
  // The statistic is rounded to four decimals, like the table, and read back the same way. Both
  // sides then come from equal text, so an exact comparison of doubles holds.
  std::snprintf(printed, sizeof printed, "%.4f", min);
  EXPECT_EQ(lowest, std::strtod(printed, nullptr));
  // A value such as -0.00001 would print as -0.0000 with plain "%.4f"; the table must not show a
  // negative zero.
  EXPECT_EQ(temps.out.find("-0.0000"), std::string::npos);
}

}  // namespace
}  // namespace quarn_tool_test
