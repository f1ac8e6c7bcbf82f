#include "flir_sdk/image_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

FileBytes::FileBytes(FileBytes&& other) noexcept
    : held_(std::move(other.held_)),
      mapped_(std::exchange(other.mapped_, nullptr)),
      mapped_size_(std::exchange(other.mapped_size_, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    if (mapped_ != nullptr) ::munmap(const_cast<uint8_t*>(mapped_), mapped_size_);
    held_ = std::move(other.held_);
    mapped_ = std::exchange(other.mapped_, nullptr);
    mapped_size_ = std::exchange(other.mapped_size_, 0);
  }
  return *this;
}

FileBytes::~FileBytes() {
  if (mapped_ != nullptr) ::munmap(const_cast<uint8_t*>(mapped_), mapped_size_);
}

FileBytes FileBytes::map(const std::string& path) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) fail(errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) fail(errno);
  if (S_ISDIR(info.st_mode)) fail(EISDIR);
  if (!S_ISREG(info.st_mode)) throw FLIRSDKError("not a regular file");
  FileBytes bytes;
  if (info.st_size <= 0) return bytes;
  const auto size = static_cast<size_t>(info.st_size);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd, 0);
  if (data == MAP_FAILED) fail(errno);
  bytes.mapped_ = static_cast<const uint8_t*>(data);
  bytes.mapped_size_ = size;
  return bytes;
}

FileBytes read_regular_file(const std::string& path) {
  return FileBytes::map(path);
}

FileBytes read_image_file(const std::string& path) {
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
    } else if (file_bytes.size() >= 4 && std::equal(file_bytes.begin(), file_bytes.begin() + 4, "FFF")) {
      facts.container = FileFormat::FFF;
      // The image is the first frame; the frames after it are not searched.
      if (facts.frame_count > 0)
        file_bytes =
            file_bytes.first(std::min<uint64_t>(file_bytes.size(), fff_parser::fff_block_size(file_bytes)));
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
