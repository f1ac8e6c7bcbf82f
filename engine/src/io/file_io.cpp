#include "io/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/engine_error.h"

namespace quarn {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { close(); }
  int get() const noexcept { return fd_; }
  bool valid() const noexcept { return fd_ >= 0; }
  int close() noexcept {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::string describe(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

// Removes the temporary file unless the write succeeded.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!kept_) ::unlink(path_.c_str());
  }
  const std::string& path() const noexcept { return path_; }
  void keep() noexcept { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

}  // namespace

std::vector<uint8_t> read_whole_file(const std::filesystem::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    const int error = errno;
    const int code = (error == ENOENT || error == ENOTDIR) ? ACS_ERR_FILE_NOT_FOUND : ACS_ERR_FILE_READ;
    throw EngineError(code, describe(path, error));
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw EngineError(ACS_ERR_FILE_READ, describe(path, errno));
  if (!S_ISREG(info.st_mode)) throw EngineError(ACS_ERR_FILE_READ, path.string() + ": not a regular file");
  if (static_cast<uint64_t>(info.st_size) > kMaxInputFileSize) {
    throw EngineError(ACS_ERR_FILE_READ, path.string() + ": file too large");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EngineError(ACS_ERR_FILE_READ, describe(path, errno));
    if (got == 0) break;  // shrank while reading
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

void write_file_atomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  if (path.empty()) throw EngineError(ACS_ERR_FILE_WRITE, "empty path");
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw EngineError(ACS_ERR_FILE_WRITE, describe(path, errno));
  TemporaryFile temporary(pattern);
  FileDescriptor file(fd);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw EngineError(ACS_ERR_FILE_WRITE, describe(path, errno));
    done += static_cast<size_t>(put);
  }
  // mkstemp creates 0600; a saved image gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(file.get(), 0666 & ~mask);
  if (::fsync(file.get()) != 0 || file.close() != 0)
    throw EngineError(ACS_ERR_FILE_WRITE, describe(path, errno));
  if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
    throw EngineError(ACS_ERR_FILE_WRITE, describe(path, errno));
  }
  temporary.keep();
}

}  // namespace quarn
