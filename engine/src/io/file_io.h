// Whole-file reading and atomic writing. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "io/file_descriptor.h"

namespace quarn {

// Largest file the engine reads into memory.
inline constexpr uint64_t kMaxInputFileSize = uint64_t{1} << 31;

// Opens the regular file at `path` for reading and tells its size. Throws
// EngineError: ErrorCode::file_not_found when nothing is at the path,
// ErrorCode::file_read when it cannot be read (a folder, a device, no permission).
FileDescriptor open_regular_file(const std::filesystem::path& path, uint64_t& size);

// Reads up to out.size() bytes at `offset` of `file`; returns how many it
// read (fewer only at the end of the file). Throws
// EngineError(ErrorCode::file_read) naming `path`.
size_t read_at(const FileDescriptor& file, uint64_t offset, std::span<uint8_t> out,
               const std::filesystem::path& path);

// Throws EngineError: ErrorCode::file_not_found when nothing is at the path,
// ErrorCode::file_read when it cannot be read (a folder, no permission, too large).
std::vector<uint8_t> read_whole_file(const std::filesystem::path& path);

// Writes to a temporary file in the target's folder, flushes it to disk,
// renames it over the target and flushes the folder, so the target is either
// the old or the complete new file. Throws EngineError(ErrorCode::file_write);
// the temporary is removed.
//
// The temporary is created without a name (O_TMPFILE) where the file system
// allows, so a process killed while writing (even by SIGKILL) leaves nothing
// behind; it gets a random name (".NAME.XXXXXX", created exclusively) only
// for the instant between linking and renaming, or for the whole write on
// file systems without O_TMPFILE (then a kill can leave it). A symlink
// planted at any temporary name is never followed.
//
// What survives from an existing target: its permission bits (rwx for user,
// group, other; set-id and sticky bits are dropped) and, where the process
// may set them, its owner and group. A new target gets 0666 less the umask.
// The rename gives the path a new file: a symbolic link at the path is
// replaced by the file (the file it pointed to is left as it was), and other
// hard links of an existing target keep the old contents (they no longer
// share the file with this path).
void write_file_atomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace quarn
