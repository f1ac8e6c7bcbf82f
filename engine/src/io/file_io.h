// Whole-file reading and atomic writing. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "rules/file_descriptor.h"

namespace quarn {

// Largest file the engine reads into memory.
inline constexpr uint64_t kMaxInputFileSize = uint64_t{1} << 31;

// Opens the regular file at `path` for reading and tells its size. Throws
// EngineError: ErrorCode::file_not_found when nothing is at the path,
// ErrorCode::file_read when it cannot be read (a folder, a device, no permission).
rules::FileDescriptor open_regular_file(const std::filesystem::path& path, uint64_t& size);

// Reads up to out.size() bytes at `offset` of `file`; returns how many it
// read (fewer only at the end of the file). Throws
// EngineError(ErrorCode::file_read) naming `path`.
size_t read_at(const rules::FileDescriptor& file, uint64_t offset, std::span<uint8_t> out,
               const std::filesystem::path& path);

// Throws EngineError: ErrorCode::file_not_found when nothing is at the path,
// ErrorCode::file_read when it cannot be read (a folder, no permission, too large).
std::vector<uint8_t> read_whole_file(const std::filesystem::path& path);

// The shared atomic writer (rules/atomic_write.h: a temporary beside the
// target, fsync, rename, folder fsync; the target's attributes kept) with
// its failures as EngineError(ErrorCode::file_write); the target is then as
// it was and no temporary is left.
void write_file_atomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace quarn
