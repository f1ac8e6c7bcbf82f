#pragma once
// Whether two paths name one file, so a command never writes over its input.
#include <string>

namespace quarn_tool {

// True when both paths name one existing file (same device and inode), also
// through another name or a link.
bool same_file(const std::string& a, const std::string& b);

}  // namespace quarn_tool
