/*
 * Collects a recording in a hidden temporary file beside the target and renames it into place at
 * the end. The constructor creates the temporary, append() adds whole pieces, and commit()
 * publishes the result, so the target keeps its old content until the rename.
 */
#include "io/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/engine_error.h"
#include "rules/target_attributes.h"
#include "rules/write_error.h"

namespace quarn {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, int error) {
  throw EngineError(ErrorCode::file_write, path.string() + ": " + std::strerror(error));
}

}  // namespace

RecordingFile::RecordingFile(const std::filesystem::path& target) : target_(target) {
  if (target.empty() || !target.has_filename()) throw EngineError(ErrorCode::file_write, "empty path");
  // Checked before the first frame: a folder at the name was found only when
  // the finished recording could not be renamed over it.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    throw EngineError(
        ErrorCode::file_write,
        target.string() + (S_ISDIR(existing.st_mode) ? ": is a folder; a recording needs a file name"
                                                     : ": not a regular file"));
  // The same folder means the same file system, which rename needs. mkostemp overwrites the X's in
  // place, so temporary_ then holds the real name.
  temporary_ = (rules::folder_of(target) / ("." + target.filename().string() + ".XXXXXX")).string();
  file_ = rules::FileDescriptor(::mkostemp(temporary_.data(), O_CLOEXEC));
  if (!file_.valid()) fail(target, errno);
}

void RecordingFile::append(std::span<const uint8_t> piece) {
  if (broken_) throw EngineError(ErrorCode::file_write, target_.string() + ": an earlier write failed");
  size_t done = 0;
  while (done < piece.size()) {
    const ssize_t put = ::write(file_.get(), piece.data() + done, piece.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // Saved before the clean-up calls can change errno; a write that returns 0 is reported as
      // EIO.
      const int error = put < 0 ? errno : EIO;
      // Cut the partial piece so the next one follows the last whole one.
      broken_ = ::ftruncate(file_.get(), static_cast<off_t>(size_)) != 0 ||
                ::lseek(file_.get(), static_cast<off_t>(size_), SEEK_SET) < 0;
      fail(target_, error);
    }
    done += static_cast<size_t>(put);
  }
  // Counts whole pieces only, which makes it the point to cut back to.
  size_ += piece.size();
}

void RecordingFile::commit() {
  rules::apply_target_attributes(file_.get(), rules::target_attributes(target_));
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(file_.get()) != 0) fail(target_, errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(target_, errno);
  file_.close();
  try {
    rules::sync_folder(rules::folder_of(target_), target_);
  } catch (const rules::WriteError& error) {
    // By now the new recording is already in place; the error concerns only its durability.
    throw EngineError(ErrorCode::file_write, error.what());
  }
}

}  // namespace quarn
