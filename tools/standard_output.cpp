#include "standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

namespace quarn_tool {
namespace {

// A failed write was already reported by whoever caught put()'s error.
bool g_failure_reported = false;

std::string reason(int error) {
  return std::strerror(error != 0 ? error : EIO);
}

[[noreturn]] void throw_write_failure() {
  g_failure_reported = true;
  throw std::runtime_error("standard output: " + reason(errno));
}

}  // namespace

void StandardOutput::put(std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout))
    throw_write_failure();
}

void StandardOutput::flush() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) throw_write_failure();
}

bool finish_standard_output() {
  errno = 0;
  std::cout.flush();  // with synced stdio this is fflush(stdout): errno tells its failure
  bool ok = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
  int error = errno;
  // Closing the descriptor reports what a file system delays to the close
  // (stdio has nothing left to write; a descriptor that was never open is
  // no failure).
  if (ok && ::close(STDOUT_FILENO) != 0 && errno != EBADF) {
    ok = false;
    error = errno;
  }
  if (!ok && !g_failure_reported)
    std::fprintf(stderr, "quarn-thermal: standard output: %s\n", reason(error).c_str());
  return ok;
}

}  // namespace quarn_tool
