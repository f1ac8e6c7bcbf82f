#include "format_core/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace quarn {
namespace {

constexpr size_t kRandomLetters = 6;

// When this process started, in seconds since the epoch, from the kernel's
// boot time and the process's start in clock ticks after it.
std::optional<time_t> process_start() {
  std::FILE* stat_file = std::fopen("/proc/self/stat", "re");
  if (!stat_file) return std::nullopt;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, stat_file) != nullptr;
  std::fclose(stat_file);
  if (!read) return std::nullopt;
  // Fields after the command name, which may hold spaces, end with ')'.
  const char* at = std::strrchr(line, ')');
  if (!at) return std::nullopt;
  unsigned long long ticks = 0;
  // state is field 3; starttime field 22.
  if (std::sscanf(at + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &ticks) != 1)
    return std::nullopt;
  std::FILE* system_stat = std::fopen("/proc/stat", "re");
  if (!system_stat) return std::nullopt;
  long long boot = -1;
  while (std::fgets(line, sizeof line, system_stat))
    if (std::sscanf(line, "btime %lld", &boot) == 1) break;
  std::fclose(system_stat);
  const long ticks_per_second = ::sysconf(_SC_CLK_TCK);
  if (boot < 0 || ticks_per_second <= 0) return std::nullopt;
  return static_cast<time_t>(
      boot + static_cast<long long>(ticks / static_cast<unsigned long long>(ticks_per_second)));
}

// The target name of ".NAME.XXXXXX", or nothing.
std::optional<std::string_view> target_of(std::string_view entry) {
  if (entry.size() < 2 + kRandomLetters + 1 || entry.front() != '.') return std::nullopt;
  const size_t dot = entry.size() - kRandomLetters - 1;
  if (entry[dot] != '.') return std::nullopt;
  for (size_t i = dot + 1; i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return std::nullopt;
  return entry.substr(1, dot - 1);
}

}  // namespace

void remove_stale_temporaries(const std::filesystem::path& folder,
                              const std::function<bool(std::string_view name)>& is_target) noexcept {
  try {
    const std::optional<time_t> started = process_start();
    if (!started) return;
    const std::string folder_name = folder.empty() ? std::string(".") : folder.string();
    const std::unique_ptr<DIR, int (*)(DIR*)> owned(::opendir(folder_name.c_str()), ::closedir);
    if (!owned) return;
    DIR* directory = owned.get();
    while (const dirent* entry = ::readdir(directory)) {
      const std::optional<std::string_view> target = target_of(entry->d_name);
      if (!target || target->empty() || !is_target(*target)) continue;
      struct stat info {};
      // Compared a second early: the clock ticks of the start are rounded down.
      if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtime >= *started - 1)
        continue;
      ::unlinkat(::dirfd(directory), entry->d_name, 0);
    }
  } catch (...) {
    // Out of memory while naming a path: nothing is removed.
  }
}

void remove_stale_temporaries(const std::filesystem::path& target) noexcept {
  try {
    const std::string name = target.filename().string();
    if (name.empty()) return;
    remove_stale_temporaries(target.parent_path(),
                             [&](std::string_view candidate) { return candidate == name; });
  } catch (...) {
  }
}

}  // namespace quarn
