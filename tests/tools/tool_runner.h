#pragma once
// Runs the built quarn-thermal binary and captures its exit code and outputs.
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quarn_tool_test {

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
  int signal = 0;  // run_tool_under: the signal that ended the program
};

RunResult run_tool(const std::vector<std::string>& args);

// The same with standard output sent to `stdout_path` (a file, /dev/full);
// RunResult::out stays empty.
RunResult run_tool_to(const std::vector<std::string>& args, const std::string& stdout_path);

// The same started through `launcher`, a shell command line the program's
// own follows (such as "timeout 20" or "umask 077 &&"); with `stdout_path`,
// standard output goes there as in run_tool_to.
RunResult run_tool_under(const std::string& launcher, const std::vector<std::string>& args,
                         const std::string& stdout_path = "");

// `text` as one word of a shell command line.
std::string shell_quote(const std::string& text);

// Full path of a program on PATH, or empty.
std::string find_program(const std::string& name);

// A fresh folder under QUARN_TEST_TMP (or the system temp folder).
std::filesystem::path scratch_dir(const std::string& name);

// Path of a real sample, or empty when QUARN_SAMPLES_DIR is unset or lacks it.
std::filesystem::path sample(const std::string& name);

// In a test: `var` becomes the sample's path, or the test skips without it.
#define REQUIRE_SAMPLE(var, name)                                    \
  const std::filesystem::path var = ::quarn_tool_test::sample(name); \
  if (var.empty()) GTEST_SKIP() << "samples folder missing or lacks " << name

std::string read_file(const std::filesystem::path& path);

// The JSON a run wrote to its standard output; a test fails (the parse
// throws) when it is not valid JSON.
nlohmann::json json_output(const RunResult& result);

}  // namespace quarn_tool_test
