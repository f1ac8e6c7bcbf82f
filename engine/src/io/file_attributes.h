// What a file written under a temporary name and renamed over its target
// keeps of the target, and making the rename durable.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace quarn {

// The target's permission bits and owner.
struct TargetAttributes {
  mode_t mode = 0;
  bool existing = false;  // a regular file was at the path
  uid_t owner = 0;
  gid_t group = 0;
};

// Those of the regular file at `path`; for a new target 0666 less the umask.
TargetAttributes target_attributes(const std::filesystem::path& path);

// Owner first (a change of owner may clear mode bits), then the mode. Owner
// and group are kept only where permitted (root, or a group the user is in);
// failing that the new file belongs to the writer.
void apply_attributes(int fd, const TargetAttributes& target);

// Flushes the folder after a rename. File systems that cannot sync a folder
// say so with EINVAL; that is no failure. Throws EngineError(ErrorCode::file_write)
// naming `path` for a real failure.
void sync_folder(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace quarn
