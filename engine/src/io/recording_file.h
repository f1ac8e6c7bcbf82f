// A file that grows piece by piece (a sequence recording) and appears at its
// path only when complete. Until commit it is ".NAME.XXXXXX" in the target's
// folder, a named file, so a crash leaves every piece written so far
// readable there, and never a half-written target. A piece either lands
// whole or not at all: a failed write is cut back off the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "rules/file_descriptor.h"

namespace quarn {

class RecordingFile {
 public:
  // Creates the temporary beside `target`. Throws EngineError(ErrorCode::file_write).
  explicit RecordingFile(const std::filesystem::path& target);
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;
  // Without commit the temporary and its pieces stay (nothing is lost).
  ~RecordingFile() = default;

  // Throws EngineError(ErrorCode::file_write), the file then as it was before
  // (or, should even cutting back fail, refusing every later piece).
  void append(std::span<const uint8_t> piece);
  uint64_t size() const noexcept { return size_; }

  // Flushes to disk, gives the file the target's permissions (or those of a
  // new file) and renames it over the target. Throws
  // EngineError(ErrorCode::file_write); the temporary then stays.
  void commit();

  const std::string& temporary_path() const noexcept { return temporary_; }

 private:
  std::filesystem::path target_;
  std::string temporary_;
  rules::FileDescriptor file_;
  uint64_t size_ = 0;
  bool broken_ = false;  // a failed piece could not be cut off
};

}  // namespace quarn
