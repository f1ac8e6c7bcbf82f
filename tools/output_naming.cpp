/*
 * Chooses an output path for each input in two passes. The first collects what identifies the
 * inputs, both as device and inode and as normalised absolute name; the second tries numbered
 * candidates until one is neither an input nor already taken. Results keep the order of the
 * inputs, so a caller can pair them by index.
 */
#include "output_naming.h"

#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>

namespace quarn_tool {
namespace fs = std::filesystem;
namespace {

using FileId = std::pair<dev_t, ino_t>;

bool file_id(const fs::path& path, FileId& id) {
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0) return false;
  id = {s.st_dev, s.st_ino};
  return true;
}

}  // namespace

std::vector<fs::path> output_paths(const std::vector<BatchInput>& inputs, const fs::path& folder,
                                   std::string_view extension) {
  std::set<FileId> input_files;
  std::set<fs::path> input_names;
  for (const BatchInput& input : inputs) {
    FileId id;
    if (file_id(input.path, id)) input_files.insert(id);
    input_names.insert(fs::absolute(input.path).lexically_normal());
  }
  std::set<fs::path> taken;
  std::vector<fs::path> outputs;
  outputs.reserve(inputs.size());
  for (const BatchInput& input : inputs) {
    const fs::path base = folder / input.name;
    const fs::path parent = base.parent_path();
    const std::string stem = base.stem().string();
    // With extension ".csv", inputs named x.jpg and x.png in one folder give x.csv and x-2.csv.
    for (int n = 1;; ++n) {
      const std::string suffix = n == 1 ? std::string() : "-" + std::to_string(n);
      const fs::path candidate = parent / (stem + suffix + std::string(extension));
      const fs::path key = fs::absolute(candidate).lexically_normal();
      FileId id;
      // The name check covers inputs that stat cannot reach; the inode check catches an input
      // reached under another name through a link.
      const bool is_input = input_names.count(key) || (file_id(candidate, id) && input_files.count(id));
      if (!is_input && taken.insert(key).second) {
        outputs.push_back(candidate);
        break;
      }
    }
  }
  return outputs;
}

}  // namespace quarn_tool
