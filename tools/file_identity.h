#pragma once
// Whether two paths name one file, so a command never writes over its input.
#include <sys/types.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quarn_tool {

// True when both paths name one existing file (same device and inode), also
// through another name or a link.
bool same_file(const std::string& a, const std::string& b);

// The inputs of a run, by path and by inode: the one check every command
// makes before it writes an output.
class InputFiles {
 public:
  explicit InputFiles(const std::vector<std::string>& inputs);

  // Why writing `output` is refused (it is one of the inputs, through any
  // name or link), or nothing.
  std::optional<std::string> overwrite_refusal(const std::string& output) const;

 private:
  std::set<std::string> paths_;
  std::set<std::pair<dev_t, ino_t>> identities_;
};

}  // namespace quarn_tool
