// Whole-file reading for the FFF metadata reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace fff_parser {

// The file's bytes; throws std::filesystem::filesystem_error with the system's
// error when the file cannot be opened or read (missing, no permission, a folder).
std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);

}  // namespace fff_parser
