#pragma once
// Runs the built quarn-thermal binary and captures its exit code and outputs.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quarn_tool_test {

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

RunResult run_tool(const std::vector<std::string>& args);

// A fresh folder under QUARN_TEST_TMP (or the system temp folder).
std::filesystem::path scratch_dir(const std::string& name);

// Path of a real sample, or empty when QUARN_SAMPLES_DIR is unset or lacks it.
std::filesystem::path sample(const std::string& name);

std::string read_file(const std::filesystem::path& path);

}  // namespace quarn_tool_test
