// The one error of the shared file writers: what() is "PATH: reason". Each
// side turns it into its own error kind where it catches it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace quarn::rules {

class WriteError : public std::runtime_error {
 public:
  explicit WriteError(const std::string& message) : std::runtime_error(message) {}
  // "PATH: strerror(error)"
  WriteError(const std::filesystem::path& path, int error);
};

}  // namespace quarn::rules
