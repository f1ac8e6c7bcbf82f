/*
 * Derives the permissions of new files and folders from the process's umask, read from /proc
 * because umask() reports the mask only by changing it for all threads.
 */
#include "format_core/creation_mask.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quarn {

mode_t process_creation_mask() {
  constexpr mode_t kFallback = 077;
  std::FILE* status = std::fopen("/proc/self/status", "re");
  if (!status) return kFallback;
  mode_t mask = kFallback;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "Umask:", 6) != 0) continue;
    char* end = nullptr;
    const unsigned long value = std::strtoul(line + 6, &end, 8);
    // A mask of 022 gives files 0644; the fallback gives them 0600.
    if (end != line + 6 && value <= 0777) mask = static_cast<mode_t>(value);
    break;
  }
  std::fclose(status);
  return mask;
}

mode_t new_file_mode() {
  return 0666 & ~process_creation_mask();
}

mode_t new_folder_mode() {
  return 0777 & ~process_creation_mask();
}

}  // namespace quarn
