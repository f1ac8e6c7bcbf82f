/*
 * Writes new content beside its target and then renames it over the target, so a reader of the
 * path meets the old file or the new one, not a half-written one. The constructor opens the
 * temporary, unnamed where asked and supported, and gives it the target's attributes; write and
 * sync then use the open descriptor. put_in_place names the file if needed, closes it and renames
 * it. Until that succeeds, discard, which the destructor also calls, removes the temporary.
 */
#include "rules/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "rules/target_attributes.h"
#include "rules/write_error.h"

namespace quarn::rules {
namespace {

constexpr int kNamingAttempts = 100;

std::string random_letters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string text;
  for (int i = 0; i < 6; ++i) text += kLetters[random() % (sizeof kLetters - 1)];
  return text;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& target, Naming naming)
    : target_(target), folder_(folder_of(target)) {
  if (target.empty() || !target.has_filename()) throw WriteError("empty path");
  // The temporary shares the target's folder because rename cannot cross file systems.
  prefix_ = (folder_ / ("." + target.filename().string() + ".")).string();
  const TargetAttributes attributes = target_attributes(target);
  // Naming an unnamed file later goes through /proc.
  const bool unnamed = naming == Naming::unnamed_where_possible && ::access("/proc/self/fd", X_OK) == 0;
  // An unnamed file vanishes when its descriptor closes, even if the process dies.
  if (unnamed) file_ = FileDescriptor(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (!file_.valid()) {
    const int error = unnamed ? errno : EOPNOTSUPP;
    // These errors mean that unnamed files are not available here, so a named one is tried;
    // others, such as EACCES, go to the caller.
    if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) throw WriteError(target, error);
    std::string pattern = prefix_ + "XXXXXX";
    file_ = FileDescriptor(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file_.valid()) throw WriteError(target, errno);
    name_ = std::move(pattern);
  }
  apply_target_attributes(file_.get(), attributes);
}

TemporaryFile::~TemporaryFile() {
  discard();
}

void TemporaryFile::write(std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(file_.get(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that puts nothing would repeat for ever, so it is reported as EIO.
    if (put <= 0) throw WriteError(target_, put < 0 ? errno : EIO);
    done += static_cast<size_t>(put);
  }
}

void TemporaryFile::write(std::string_view bytes) {
  write(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void TemporaryFile::sync() {
  if (::fsync(file_.get()) != 0) throw WriteError(target_, errno);
}

void TemporaryFile::give_name() {
  const std::string source = "/proc/self/fd/" + std::to_string(file_.get());
  for (int attempt = 0; attempt < kNamingAttempts; ++attempt) {
    std::string candidate = prefix_ + random_letters();
    // linkat never follows or replaces what is at the new name.
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name_ = std::move(candidate);
      return;
    }
    // Only a taken name is worth another try with new letters.
    if (errno != EEXIST) throw WriteError(target_, errno);
  }
  throw WriteError(target_, EEXIST);
}

void TemporaryFile::put_in_place() {
  try {
    if (!file_.valid()) throw WriteError(target_.string() + ": the temporary is gone");
    if (name_.empty()) give_name();
    // close can report a late write error, which must stop the rename while the old file is still
    // intact.
    if (file_.close() != 0) throw WriteError(target_, errno);
    if (::rename(name_.c_str(), target_.c_str()) != 0) throw WriteError(target_, errno);
    // With the name cleared, the destructor has nothing to unlink.
    name_.clear();
  } catch (...) {
    discard();
    throw;
  }
}

void TemporaryFile::discard() noexcept {
  if (!name_.empty()) ::unlink(name_.c_str());
  name_.clear();
  file_.close();
}

}  // namespace quarn::rules
