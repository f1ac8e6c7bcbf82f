// Running a shell command in a test and reading what it printed.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Standard output of a shell command (empty when it cannot start).
inline std::string run_command(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}
