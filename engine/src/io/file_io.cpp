/*
 * Reads regular files, whole or in part, and passes atomic writes on to the shared writer, with
 * failures reported as EngineError. Both readers work on a descriptor, which open_regular_file()
 * supplies after checking the file's type, and both loop because one system call may return fewer
 * bytes than asked.
 */
#include "io/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/engine_error.h"
#include "rules/atomic_write.h"
#include "rules/write_error.h"

namespace quarn {

namespace {

std::string describe(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

}  // namespace

rules::FileDescriptor open_regular_file(const std::filesystem::path& path, uint64_t& size) {
  // O_NONBLOCK: opening a FIFO or a device for reading may wait forever;
  // it is cleared once the file is known to be a regular one.
  rules::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.valid()) {
    // Copied at once, because later calls may overwrite errno.
    const int error = errno;
    // ENOTDIR means that a parent in the path is not a folder, so nothing can be at the path
    // either.
    const ErrorCode code =
        (error == ENOENT || error == ENOTDIR) ? ErrorCode::file_not_found : ErrorCode::file_read;
    throw EngineError(code, describe(path, error));
  }
  struct stat info {};
  // Asks the open descriptor, not the path, so the answer holds for this very file even if the
  // name is replaced meanwhile.
  if (::fstat(file.get(), &info) != 0) throw EngineError(ErrorCode::file_read, describe(path, errno));
  if (!S_ISREG(info.st_mode)) throw EngineError(ErrorCode::file_read, path.string() + ": not a regular file");
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    throw EngineError(ErrorCode::file_read, describe(path, errno));
  size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
  return file;
}

// pread leaves the descriptor's own position alone, so calls need no order among themselves. An
// offset at or past the end gives 0.
size_t read_at(const rules::FileDescriptor& file, uint64_t offset, std::span<uint8_t> out,
               const std::filesystem::path& path) {
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got =
        ::pread(file.get(), out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EngineError(ErrorCode::file_read, describe(path, errno));
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

std::vector<uint8_t> read_whole_file(const std::filesystem::path& path) {
  uint64_t size = 0;
  const rules::FileDescriptor file = open_regular_file(path, size);
  // Tested before the buffer is allocated; exactly 2 GiB still passes.
  if (size > kMaxInputFileSize) throw EngineError(ErrorCode::file_read, path.string() + ": file too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  size_t done = 0;
  // Bounded by the size seen at opening: bytes appended since then are not read.
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EngineError(ErrorCode::file_read, describe(path, errno));
    if (got == 0) break;  // shrank while reading
    done += static_cast<size_t>(got);
  }
  // Cuts the unread zero-filled tail if the file shrank.
  bytes.resize(done);
  return bytes;
}

void write_file_atomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  try {
    rules::write_file_atomically(path, bytes);
  } catch (const rules::WriteError& error) {
    // Callers of the engine then need to catch only one error type.
    throw EngineError(ErrorCode::file_write, error.what());
  }
}

}  // namespace quarn
