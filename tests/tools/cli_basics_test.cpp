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
  EXPECT_EQ(run_tool({"info", "--help"}).exit_code, 0);
  const RunResult version = run_tool({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("quarn-thermal ", 0), 0u);
}

struct UsageCase {
  std::vector<std::string> args;
  std::string message_part;
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, ExitTwoWithOneLineReason) {
  const RunResult r = run_tool(GetParam().args);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find(GetParam().message_part), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(UsageCase{{}, "missing command"}, UsageCase{{"frobnicate"}, "unknown command"},
                      UsageCase{{"info"}, "needs an input file"},
                      UsageCase{{"info", "--unit", "X", "a.jpg"}, "--unit expects C, F or K"},
                      UsageCase{{"info", "--palette", "iron", "a.jpg"}, "not an option of info"},
                      UsageCase{{"temps", "a.jpg", "b.jpg"}, "needs -o FOLDER"},
                      UsageCase{{"convert", "a.jpg"}, "convert needs -o OUT"},
                      UsageCase{{"convert", "a.jpg", "-o", "b.jpg", "--palette", "sepia"}, "unknown palette"},
                      UsageCase{{"info", "--humidity", "50", "a.jpg"}, "--humidity must be"},
                      UsageCase{{"info", "--emissivity=abc", "a.jpg"}, "expects a number"},
                      UsageCase{{"info", "--jobs", "0", "a.jpg"}, "--jobs expects"},
                      UsageCase{{"info", "--recursive=yes", "a.jpg"}, "takes no value"}));

TEST(CliBasics, MissingFileNamesItAndExitsOne) {
  const RunResult r = run_tool({"info", "/no/such/image.jpg"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "quarn-thermal: /no/such/image.jpg: file not found\n");
  EXPECT_TRUE(r.out.empty());
}

TEST(CliBasics, NonThermalFileIsReportedOnOneLine) {
  const auto dir = scratch_dir("not_thermal");
  const auto path = dir / "notes.jpg";
  std::ofstream(path) << "just some text\nover two lines\n";
  const RunResult r = run_tool({"temps", path.string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err.rfind("quarn-thermal: " + path.string() + ": ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace quarn_tool_test
