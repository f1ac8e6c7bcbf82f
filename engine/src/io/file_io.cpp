#include "io/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "format_core/stale_temporaries.h"
#include "io/file_attributes.h"
#include "io/file_descriptor.h"

namespace quarn {

namespace {

std::string describe(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

// Removes the named temporary file unless the write succeeded.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!kept_ && !path_.empty()) ::unlink(path_.c_str());
  }
  void set(std::string path) { path_ = std::move(path); }
  const std::string& path() const noexcept { return path_; }
  void keep() noexcept { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

void write_all(int fd, std::span<const uint8_t> bytes, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw EngineError(ErrorCode::file_write, describe(path, put < 0 ? errno : EIO));
    done += static_cast<size_t>(put);
  }
}

// Gives the unnamed file `fd` a fresh random name "<pattern>XXXXXX"; linkat
// never follows or replaces what is at the new name.
std::string link_anonymous(int fd, const std::string& pattern, const std::filesystem::path& path) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  const std::string source = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = pattern;
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
    if (errno != EEXIST) throw EngineError(ErrorCode::file_write, describe(path, errno));
  }
  throw EngineError(ErrorCode::file_write, describe(path, EEXIST));
}

}  // namespace

FileDescriptor open_regular_file(const std::filesystem::path& path, uint64_t& size) {
  // O_NONBLOCK: opening a FIFO or a device for reading may wait forever;
  // it is cleared once the file is known to be a regular one.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.valid()) {
    const int error = errno;
    const ErrorCode code =
        (error == ENOENT || error == ENOTDIR) ? ErrorCode::file_not_found : ErrorCode::file_read;
    throw EngineError(code, describe(path, error));
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw EngineError(ErrorCode::file_read, describe(path, errno));
  if (!S_ISREG(info.st_mode)) throw EngineError(ErrorCode::file_read, path.string() + ": not a regular file");
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    throw EngineError(ErrorCode::file_read, describe(path, errno));
  size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
  return file;
}

size_t read_at(const FileDescriptor& file, uint64_t offset, std::span<uint8_t> out,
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
  const FileDescriptor file = open_regular_file(path, size);
  if (size > kMaxInputFileSize) throw EngineError(ErrorCode::file_read, path.string() + ": file too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EngineError(ErrorCode::file_read, describe(path, errno));
    if (got == 0) break;  // shrank while reading
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

void write_file_atomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  if (path.empty()) throw EngineError(ErrorCode::file_write, "empty path");
  remove_stale_temporaries(path);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::string name_pattern = (folder / ("." + path.filename().string() + ".")).string();
  const TargetAttributes target = target_attributes(path);

  TemporaryFile temporary;
  // Naming an unnamed file later goes through /proc.
  const bool can_link = ::access("/proc/self/fd", X_OK) == 0;
  FileDescriptor file(can_link ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1);
  if (!file.valid()) {
    const int error = can_link ? errno : EOPNOTSUPP;
    if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) {
      throw EngineError(ErrorCode::file_write, describe(path, error));
    }
    // No O_TMPFILE here: a named temporary from the start.
    std::string pattern = name_pattern + "XXXXXX";
    file = FileDescriptor(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file.valid()) throw EngineError(ErrorCode::file_write, describe(path, errno));
    temporary.set(pattern);
  }
  write_all(file.get(), bytes, path);
  apply_attributes(file.get(), target);
  if (::fsync(file.get()) != 0) throw EngineError(ErrorCode::file_write, describe(path, errno));
  if (temporary.path().empty()) temporary.set(link_anonymous(file.get(), name_pattern, path));
  if (file.close() != 0) throw EngineError(ErrorCode::file_write, describe(path, errno));
  if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
    throw EngineError(ErrorCode::file_write, describe(path, errno));
  }
  temporary.keep();
  sync_folder(folder, path);
}

}  // namespace quarn
