// Writing a whole file atomically and durably (temporary_file.h): stale
// temporaries a killed earlier save left beside the target go first, then
// the data is written to a temporary, flushed to disk (fsync), renamed over
// the target, and the folder is flushed. Plain POSIX; the engine's saves and
// the command line's outputs both write this way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "rules/temporary_file.h"

namespace quarn::rules {

// `write` fills the temporary. Throws WriteError, or what `write` throws;
// the target is then as it was and no temporary is left.
void write_file_atomically(const std::filesystem::path& target,
                           const std::function<void(TemporaryFile&)>& write,
                           TemporaryFile::Naming naming = TemporaryFile::Naming::unnamed_where_possible);

void write_file_atomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace quarn::rules
