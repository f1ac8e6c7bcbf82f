#include "atomic_file.h"

#include <unistd.h>

#include <stdexcept>
#include <system_error>

namespace quarn_tool {
namespace fs = std::filesystem;

void write_atomically(const fs::path& target, const std::function<void(const fs::path&)>& write) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw std::runtime_error("output folder does not exist: " + folder.string());
  // The temporary keeps the target's extension last so writers that look at
  // it see the same one.
  const fs::path temporary = folder / ("." + target.stem().string() + ".partial-" + std::to_string(getpid()) +
                                       target.extension().string());
  try {
    write(temporary);
    fs::rename(temporary, target);
  } catch (...) {
    fs::remove(temporary, ec);
    throw;
  }
}

}  // namespace quarn_tool
