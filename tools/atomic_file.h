#pragma once
// Writing a file so that a failure never leaves a partial file and never
// destroys an existing one: the data goes to a temporary file in the same
// folder, which is renamed over the target only when complete.
#include <filesystem>
#include <functional>
#include <string>

namespace quarn_tool {

// `write` fills the temporary path; when it throws, the temporary file is
// removed and the error passes on. Rename failures throw std::runtime_error.
void write_atomically(const std::filesystem::path& target,
                      const std::function<void(const std::filesystem::path& temporary)>& write);

}  // namespace quarn_tool
