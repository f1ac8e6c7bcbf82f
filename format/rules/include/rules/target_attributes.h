// What a file written under a temporary name and renamed over its target
// keeps of the target, and making the rename durable.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace quarn::rules {

// The permission bits and owner the new file takes.
struct TargetAttributes {
  mode_t mode = 0;
  bool existing = false;  // a regular file was at the path
  uid_t owner = 0;
  gid_t group = 0;
};

// Those of the regular file at `path` (rwx for user, group and other; set-id
// and sticky bits are dropped); for a new target 0666 less the process's
// file-creation mask. Never writable by others, whatever the old file or the
// mask allowed: a replaced file must not be open to every local user.
TargetAttributes target_attributes(const std::filesystem::path& path);

// Owner first (a change of owner may clear mode bits), then the mode. Owner
// and group are kept only where permitted (root, or a group the user is in);
// failing that the new file belongs to the writer.
void apply_target_attributes(int fd, const TargetAttributes& target) noexcept;

// Flushes `folder` after a rename into it. File systems that cannot sync a
// folder say so (EINVAL, EROFS); that is no failure. Throws WriteError naming
// `target` for a real failure.
void sync_folder(const std::filesystem::path& folder, const std::filesystem::path& target);

// The folder a target is written in: its parent, or "." for a bare name.
std::filesystem::path folder_of(const std::filesystem::path& target);

}  // namespace quarn::rules
