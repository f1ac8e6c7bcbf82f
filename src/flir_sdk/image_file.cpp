#include "flir_sdk/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "flir_sdk/errors.h"
#include "flir_sdk/firmware_exif.h"
#include "flir_sdk/sdk_api.h"
#include "format_core/fff_directory.h"
#include "format_core/fff_frame_walk.h"
#include "format_core/jpeg_segments.h"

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

size_t read_at(int fd, uint64_t offset, std::span<uint8_t> out) {
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

}  // namespace

// Fills a FileBytes from a file of `size` bytes read through `read`.
class FrameIndexer {
 public:
  // `in_memory`: bytes a test reader handed, given to the engine whole when
  // no frame is found in them.
  static FileBytes index(uint64_t size, const quarn::FffReadAt& read, bool in_memory) {
    FileBytes file;
    std::vector<uint8_t> start(std::min<uint64_t>(size, quarn::kFffHeaderSize));
    start.resize(read(0, start));
    if (quarn::looks_like_jpeg(quarn::ByteView(start))) {
      if (size > quarn::kMaxRadiometricJpegBytes)
        throw FLIRSDKError("a JPEG of " + std::to_string(size >> 20) +
                           " MiB is too large to be a radiometric image");
      file.bytes_.resize(size);
      file.bytes_.resize(read(0, file.bytes_));
      return file;
    }
    if (!quarn::looks_like_fff(quarn::ByteView(start))) {
      // Not thermal: the engine tells so from these bytes.
      file.bytes_ = std::move(start);
      return file;
    }
    const quarn::FffFrameWalk walk = quarn::walk_fff_frames(size, read, 2);
    if (walk.frames.empty() && !in_memory) {
      // Nothing is read past what the walk checked: the engine would only
      // be told less.
      throw FLIRSDKError("Corrupt or truncated file (details: the first frame is damaged or cut off: " +
                             walk.stop_reason + ", code: " + std::to_string(ACS_ERR_CORRUPT) + ")",
                         ACS_ERR_CORRUPT);
    }
    if (walk.frames.empty()) {
      file.bytes_.resize(size);
      file.bytes_.resize(read(0, file.bytes_));
      return file;
    }
    file.recording_ = walk.frames.size() > 1;
    file.frames_end_early_ = walk.stop_reason;
    // The engine decodes the first frame; a damaged one it is given as far
    // as its header, and reports.
    uint64_t length = quarn::kFffHeaderSize, padding = 0;
    if (!walk.frames.front().damaged) {
      length = walk.frames.front().length;
      padding = walk.frames.front().missing_padding;
    }
    file.bytes_.resize(std::min(length, size));
    file.bytes_.resize(read(0, file.bytes_));
    file.bytes_.resize(file.bytes_.size() + padding, 0);
    return file;
  }
};

FileBytes::FileBytes(std::vector<uint8_t> whole_file) {
  const std::vector<uint8_t> whole = std::move(whole_file);
  *this = FrameIndexer::index(
      whole.size(),
      [&](uint64_t offset, std::span<uint8_t> out) -> size_t {
        if (offset >= whole.size()) return 0;
        const size_t count = std::min<uint64_t>(whole.size() - offset, out.size());
        std::copy_n(whole.begin() + static_cast<ptrdiff_t>(offset), count, out.begin());
        return count;
      },
      true);
}

FileBytes FileBytes::read(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer forever.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.fd < 0) fail(errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) fail(errno);
  if (S_ISDIR(info.st_mode)) fail(EISDIR);
  if (!S_ISREG(info.st_mode)) throw FLIRSDKError("not a regular file");
  const uint64_t size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
  // Frame headers lie a frame apart: read-ahead would fetch the pixels between.
  ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_RANDOM);
  return FrameIndexer::index(
      size, [&](uint64_t offset, std::span<uint8_t> out) { return read_at(file.fd, offset, out); }, false);
}

FileBytes read_regular_file(const std::string& path) {
  return FileBytes::read(path);
}

FileBytes read_image_file(const std::string& path) {
  return installed_reader()(path);
}

ScopedFileReader::ScopedFileReader(FileReader reader)
    : saved_(std::exchange(installed_reader(), std::move(reader))) {}

ScopedFileReader::~ScopedFileReader() {
  installed_reader() = std::move(saved_);
}

ImageFileFacts ImageFileFacts::from_file(const FileBytes& file) noexcept {
  ImageFileFacts facts;
  try {
    facts.recording = file.is_recording();
    facts.frames_end_early = file.frames_end_early();
    const std::span<const uint8_t> bytes = file.span();
    if (quarn::looks_like_jpeg(quarn::ByteView(bytes))) {
      facts.container = FileFormat::JPEG;
      facts.jpeg_metadata = JpegMetadata::from_file(bytes);
    } else if (quarn::looks_like_fff(quarn::ByteView(bytes))) {
      facts.container = FileFormat::FFF;
    }
    facts.firmware = firmware_from_embedded_jpeg(bytes);
    auto records = fff_parser::parse_flir_bytes(bytes);
    facts.text_annotations = std::move(records.first);
    facts.meterlink = std::move(records.second);
  } catch (...) {
    // Out of memory while copying texts: keep what was found.
  }
  return facts;
}

}  // namespace flir_sdk
