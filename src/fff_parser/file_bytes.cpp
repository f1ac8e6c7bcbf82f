/*
 * Opens a path, inspects the opened descriptor rather than the path, and reads the contents into a
 * vector sized from fstat. Failures leave through throw_file_error, and the descriptor closes
 * itself on every way out, exceptions included.
 */
#include "fff_parser/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace fff_parser {
namespace {

// Takes the error number by value, so errno is read before building the exception can change it.
[[noreturn]] void throw_file_error(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  // O_NONBLOCK: a FIFO would otherwise hold the open until a writer comes.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (file.fd < 0) throw_file_error("cannot open file", path, errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) throw_file_error("cannot read file", path, errno);
  // Opening a folder for reading succeeds, so its error has to be raised by hand.
  if (S_ISDIR(info.st_mode)) throw_file_error("cannot open file", path, EISDIR);
  if (!S_ISREG(info.st_mode)) throw_file_error("not a regular file", path, EINVAL);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0));
  std::size_t done = 0;
  // pread may deliver less than asked: of 100 bytes, a first read of 60 leaves 40 to fetch at
  // offset 60.
  while (done < bytes.size()) {
    const ssize_t got = ::pread(file.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw_file_error("cannot read file", path, errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);  // a file cut while it was read ends where it ends
  return bytes;
}

}  // namespace fff_parser
