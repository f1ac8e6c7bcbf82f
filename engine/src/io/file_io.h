// Whole-file reading and atomic writing. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace quarn {

// Largest file the engine reads into memory.
inline constexpr uint64_t kMaxInputFileSize = uint64_t{1} << 31;

// Throws EngineError: ACS_ERR_FILE_NOT_FOUND when nothing is at the path,
// ACS_ERR_FILE_READ when it cannot be read (a folder, no permission, too large).
std::vector<uint8_t> read_whole_file(const std::filesystem::path& path);

// Writes to a temporary file in the target's folder, flushes it to disk and
// renames it over the target, so the target is either the old or the complete
// new file. Throws EngineError(ACS_ERR_FILE_WRITE); the temporary is removed.
void write_file_atomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace quarn
