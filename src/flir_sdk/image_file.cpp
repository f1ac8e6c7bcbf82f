#include "flir_sdk/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "fff_parser/fff_frames.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/firmware_exif.h"

namespace flir_sdk {
namespace {

FileReader& installed_reader() {
  static FileReader reader = read_regular_file;
  return reader;
}

[[noreturn]] void fail(int error) {
  throw FLIRSDKError(error == ENOENT || error == ENOTDIR
                         ? "File not found (" + std::string(std::strerror(error)) + ")"
                         : std::string(std::strerror(error)));
}

struct Descriptor {
  explicit Descriptor(int fd) : fd(fd) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd;
};

}  // namespace

std::vector<uint8_t> read_regular_file(const std::string& path) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) fail(errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) fail(errno);
  if (S_ISDIR(info.st_mode)) fail(EISDIR);
  if (!S_ISREG(info.st_mode)) throw FLIRSDKError("not a regular file");
  if (static_cast<uint64_t>(info.st_size) > kMaxImageFileSize) throw FLIRSDKError("file too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno);
    if (got == 0) break;  // shrank while reading
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

std::vector<uint8_t> read_image_file(const std::string& path) {
  return installed_reader()(path);
}

ScopedFileReader::ScopedFileReader(FileReader reader)
    : saved_(std::exchange(installed_reader(), std::move(reader))) {}

ScopedFileReader::~ScopedFileReader() {
  installed_reader() = std::move(saved_);
}

ImageFileFacts ImageFileFacts::from_bytes(std::span<const uint8_t> file_bytes) noexcept {
  ImageFileFacts facts;
  try {
    facts.frame_count = fff_parser::count_fff_frames(file_bytes);
    if (file_bytes.size() >= 2 && file_bytes[0] == 0xFF && file_bytes[1] == 0xD8) {
      facts.container = FileFormat::JPEG;
    } else if (facts.frame_count > 0) {
      facts.container = FileFormat::FFF;
    }
    facts.firmware = firmware_from_embedded_jpeg(file_bytes);
    auto records = fff_parser::parse_flir_bytes(file_bytes);
    facts.text_annotations = std::move(records.first);
    facts.meterlink = std::move(records.second);
  } catch (...) {
    // Out of memory while copying texts: keep what was found.
  }
  return facts;
}

}  // namespace flir_sdk
