/*
 * Carries mode and ownership from an old file to its replacement and flushes the folder that holds
 * the renamed entry.
 */
#include "io/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/engine_error.h"
#include "format_core/creation_mask.h"
#include "io/file_descriptor.h"

namespace quarn {

TargetAttributes target_attributes(const std::filesystem::path& path) {
  TargetAttributes target;
  struct stat info {};
  // lstat does not follow links, so a symbolic link counts as a new target.
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    target.existing = true;
    // Drops the set-user-ID, set-group-ID and sticky bits.
    target.mode = info.st_mode & 0777;
    target.owner = info.st_uid;
    target.group = info.st_gid;
  } else {
    target.mode = new_file_mode();
  }
  return target;
}

void apply_attributes(int fd, const TargetAttributes& target) {
  if (target.existing && ::fchown(fd, target.owner, target.group) != 0) {
    // An ordinary user may not give files away but may still set a group of their own; -1 leaves
    // the owner alone.
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), target.group);
  }
  ::fchmod(fd, target.mode);
}

void sync_folder(const std::filesystem::path& folder, const std::filesystem::path& path) {
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be opened is skipped without an error.
  if (!directory.valid()) return;
  if (::fsync(directory.get()) != 0 && errno != EINVAL && errno != EROFS) {
    throw EngineError(ErrorCode::file_write,
                      path.string() + ": " + std::strerror(errno) +
                          " (the file was replaced, but its folder could not be synced)");
  }
}

}  // namespace quarn
