/*
 * Runs the tool through the shell and gathers what it did. The three public run functions all pass
 * through one helper, which quotes the arguments, reads standard output from a pipe and takes the
 * error output from a temporary file. The other helpers find programs and samples and prepare
 * folders, guided by environment variables. A lookup that fails gives an empty path or string,
 * which callers must test before use.
 */
#include "tool_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace quarn_tool_test {
namespace fs = std::filesystem;

nlohmann::json json_output(const RunResult& result) {
  return nlohmann::json::parse(result.out);
}

// Within single quotes the shell takes everything literally except the quote itself, so that one
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // Using <= lets an empty last entry be looked at too. After the last entry `start` is one past
  // the size, which ends the loop.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path scratch_dir(const std::string& name) {
  const char* tmp = std::getenv("QUARN_TEST_TMP");
  const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / ("tools_" + name);
  // Clears what an earlier run left, so two tests sharing a name would wipe each other's files.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

fs::path sample(const std::string& name) {
  const char* dir = std::getenv("QUARN_SAMPLES_DIR");
  if (dir == nullptr) return {};
  const fs::path path = fs::path(dir) / name;
  return fs::exists(path) ? path : fs::path();
}

namespace {

RunResult run_command(const std::vector<std::string>& args, const std::string& stdout_path,
                      const std::string& launcher = "") {
  // The process id separates test programs running side by side, the counter the runs within one.
  static int counter = 0;
  const fs::path err_file = fs::temp_directory_path() /
                            ("quarn_tool_err_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  // The launcher stays unquoted so that shell syntax in it, such as &&, still works.
  std::string command =
      launcher.empty() ? shell_quote(QUARN_TOOL_PATH) : launcher + " " + shell_quote(QUARN_TOOL_PATH);
  for (const auto& a : args) command += " " + shell_quote(a);
  command += " 2>" + shell_quote(err_file.string());
  if (!stdout_path.empty()) command += " >" + shell_quote(stdout_path);
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  // The exit code is still -1 here, as it is when the shell itself does not exit normally.
  if (pipe == nullptr) return result;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The shell reports a program killed by a signal as 128 + the signal.
  if (!launcher.empty() && result.exit_code > 128) result.signal = result.exit_code - 128;
  result.err = read_file(err_file);
  fs::remove(err_file);
  return result;
}

}  // namespace

RunResult run_tool(const std::vector<std::string>& args) {
  return run_command(args, "");
}

RunResult run_tool_to(const std::vector<std::string>& args, const std::string& stdout_path) {
  return run_command(args, stdout_path);
}

RunResult run_tool_under(const std::string& launcher, const std::vector<std::string>& args,
                         const std::string& stdout_path) {
  return run_command(args, stdout_path, launcher);
}

}  // namespace quarn_tool_test
