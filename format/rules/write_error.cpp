/*
 * Builds the message of a WriteError from a path and errno value.
 */
#include "rules/write_error.h"

#include <cstring>

namespace quarn::rules {

WriteError::WriteError(const std::filesystem::path& path, int error)
    : std::runtime_error(path.string() + ": " + std::strerror(error)) {}

}  // namespace quarn::rules
