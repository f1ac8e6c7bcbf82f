#pragma once
// A progress bar on the error output, drawn only when that is a terminal
// (a pipe or a log file gets nothing), ended with a newline when it is gone.
#include <cstddef>
#include <string>

namespace quarn_tool {

class ProgressLine {
 public:
  ProgressLine(std::string label, size_t total);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void update(size_t done);

 private:
  std::string label_;
  size_t total_;
  bool shown_;
  bool drawn_ = false;
};

}  // namespace quarn_tool
