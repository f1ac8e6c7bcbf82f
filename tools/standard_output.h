#pragma once
// Standard output with every write and the final flush and close checked, so
// output that never arrived (a full disk, /dev/full, a closed pipe) is a
// failure (exit 1), not a success.
#include <string_view>

#include "atomic_file.h"

namespace quarn_tool {

// Writes through C stdio; throws std::runtime_error naming the system's
// reason when the write fails.
class StandardOutput : public OutputSink {
 public:
  void put(std::string_view bytes) override;
  // Hands what was put to the system now (a file or pipe is otherwise
  // written in blocks); throws as put does.
  void flush();
};

// Flushes and closes standard output; on failure reports
// "quarn-thermal: standard output: <reason>" and returns false. Call once,
// last, before main returns.
bool finish_standard_output();

}  // namespace quarn_tool
