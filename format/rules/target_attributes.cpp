/*
 * Carries the mode and ownership of a file about to be replaced over to its replacement, and syncs
 * the folder so that the rename lasts.
 */
#include "rules/target_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "format_core/creation_mask.h"
#include "rules/file_descriptor.h"
#include "rules/write_error.h"

namespace quarn::rules {

TargetAttributes target_attributes(const std::filesystem::path& path) {
  TargetAttributes target;
  struct stat info {};
  // lstat does not follow links, so a symlink at the path counts as no existing file.
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    target.existing = true;
    target.mode = info.st_mode & 0777;
    target.owner = info.st_uid;
    target.group = info.st_gid;
  } else {
    target.mode = new_file_mode();
  }
  // Others never get write permission, even if the old file gave it: 0666 becomes 0664.
  target.mode &= ~mode_t{S_IWOTH};
  return target;
}

void apply_target_attributes(int fd, const TargetAttributes& target) noexcept {
  // Changing the owner usually needs privilege; on failure the group alone is tried, with -1
  // leaving the owner as it is.
  if (target.existing && ::fchown(fd, target.owner, target.group) != 0) {
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), target.group);
  }
  ::fchmod(fd, target.mode);
}

void sync_folder(const std::filesystem::path& folder, const std::filesystem::path& target) {
  const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) return;
  // EINVAL and EROFS mean the folder does not support syncing, so they are not errors.
  if (::fsync(directory.get()) != 0 && errno != EINVAL && errno != EROFS) {
    throw WriteError(target.string() + ": " + std::strerror(errno) +
                     " (the file was replaced, but its folder could not be synced)");
  }
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace quarn::rules
