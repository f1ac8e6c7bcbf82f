// Command-line handling that needs no image: help, version, usage errors and
// files that are not thermal images.
#include <gtest/gtest.h>

#include <fstream>

#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

TEST(CliBasics, HelpAndVersion) {
  const RunResult help = run_tool({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("Usage: quarn-thermal COMMAND"), std::string::npos);
  const RunResult version = run_tool({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(version.out.rfind("quarn-thermal ", 0), 0u);
}

// The help texts come from the option tables: the program's lists every
// command, each command's lists its own options and no others.
TEST(CliBasics, HelpListsEveryCommandAndEachCommandsOptions) {
  const std::string help = run_tool({"--help"}).out;
  // The line break, two spaces and trailing space pin the name to the start of a list row; a
  // command mentioned inside a sentence does not count.
  for (const char* command :
       {"info", "temps", "convert", "render", "frames", "record", "cameras", "live", "hotspots"})
    EXPECT_NE(help.find("\n  " + std::string(command) + " "), std::string::npos) << command << "\n" << help;
  // The render case puts -h before a file that is never created: help wins and the file is not
  // opened.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> listed;
    std::vector<std::string> not_listed;
  } cases[] = {
      {{"info", "--help"}, {"--unit", "--frame", "--jobs", "--emissivity"}, {"--palette", "--span"}},
      {{"render", "-h", "a.jpg"}, {"--span", "--isotherm", "--distribution"}, {"--frame"}},
      {{"frames", "--help"}, {"--every", "--first", "--last", "--format"}, {"--jobs"}},
      {{"cameras", "--help"}, {"--interfaces", "--json", "--seconds"}, {"--unit"}},
      {{"live", "--help"}, {"--emulator", "--record", "--every-ms"}, {"--json"}},
      {{"temps", "--help"}, {"--format", "--unit", "--jobs"}, {"--palette"}},
      {{"hotspots", "--help"},
       {"--above", "--top", "--jobs", "--unit", "--emissivity"},
       {"--frame", "--format"}},
  };
  // Options are matched as plain substrings. A longer option satisfies a shorter one, as
  // --every-ms would for --every, so pick not_listed entries that are not the start of an option
  // the command does have.
  for (const auto& c : cases) {
    const RunResult r = run_tool(c.args);
    EXPECT_EQ(r.exit_code, 0) << c.args[0];
    for (const std::string& option : c.listed) EXPECT_NE(r.out.find(option), std::string::npos) << option;
    for (const std::string& option : c.not_listed) EXPECT_EQ(r.out.find(option), std::string::npos) << option;
  }
}

// One command line and a piece of the error text it must produce.
struct UsageCase {
  std::vector<std::string> args;
  std::string message_part;
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

// Usage errors exit with 2, while files that cannot be read exit with 1. Standard output stays
// empty, so a program reading it gets no partial result.
TEST_P(UsageErrors, ExitTwoWithOneLineReason) {
  const RunResult r = run_tool(GetParam().args);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find(GetParam().message_part), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

// The files named here are not created by the test, so the problem must be found from the words
// alone. Given as -o, the option is still reported by its long name --output. The -1 after
// --interval-ms is taken as its value and refused for its range, not treated as another option.
// Humidity is a fraction, so 50 is out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(
        UsageCase{{}, "missing command"}, UsageCase{{"frobnicate"}, "unknown command"},
        UsageCase{{"info"}, "needs an input file"},
        UsageCase{{"info", "--unit", "X", "a.jpg"}, "--unit expects C, F or K"},
        UsageCase{{"info", "--palette", "iron", "a.jpg"}, "not an option of info"},
        UsageCase{{"temps", "a.jpg", "b.jpg"}, "needs -o FOLDER"},
        UsageCase{{"convert", "a.jpg"}, "convert needs -o OUT"},
        UsageCase{{"convert", "a.jpg", "-o", "b.jpg", "--palette", "sepia"}, "unknown palette"},
        UsageCase{{"info", "--humidity", "50", "a.jpg"}, "--humidity must be"},
        UsageCase{{"info", "--emissivity=abc", "a.jpg"}, "expects a number"},
        UsageCase{{"info", "--jobs", "0", "a.jpg"}, "--jobs expects"},
        UsageCase{{"info", "--recursive=yes", "a.jpg"}, "takes no value"},
        UsageCase{{"info", "--no-such-option", "a.jpg"}, "'--no-such-option' is not an option of info"},
        UsageCase{{"temps", "a.jpg", "-o"}, "--output needs a value"},
        UsageCase{{"record", "a.seq", "-o", "b.seq", "--interval-ms", "-1"}, "--interval-ms expects"}));

// Words after "--" are files even when they look like options.
TEST(CliBasics, WordsAfterTheMarkAreFiles) {
  // Exit code 1 instead of 2 shows that the word passed option parsing and failed only as a
  // missing file.
  const RunResult r = run_tool({"info", "--", "--unit"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "quarn-thermal: --unit: file not found\n");
}

TEST(CliBasics, MissingFileNamesItAndExitsOne) {
  const RunResult r = run_tool({"info", "/no/such/image.jpg"});
  EXPECT_EQ(r.exit_code, 1);
  // The whole text is compared: a single file gets its one error line and no summary of done and
  // failed files.
  EXPECT_EQ(r.err, "quarn-thermal: /no/such/image.jpg: file not found\n");
  EXPECT_TRUE(r.out.empty());
}

TEST(CliBasics, NonThermalFileIsReportedOnOneLine) {
  const auto dir = scratch_dir("not_thermal");
  const auto path = dir / "notes.jpg";
  // The name promises a JPEG but the content is text, so the decision has to come from the
  // content.
  std::ofstream(path) << "just some text\nover two lines\n";
  const RunResult r = run_tool({"temps", path.string()});
  EXPECT_EQ(r.exit_code, 1);
  // Only the prefix is fixed, leaving the reason free to change.
  EXPECT_EQ(r.err.rfind("quarn-thermal: " + path.string() + ": ", 0), 0u) << r.err;
  // Exactly one line break, so scripts can treat each line as one failure.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace quarn_tool_test
