#pragma once
// An image file is read once per open: ThermalImage maps its bytes through
// read_image_file, hands them to the engine (ACS_ThermalImage_openFromMemory,
// which takes only the first frame of a recording)
// and keeps what the access layer takes from them itself (ImageFileFacts),
// so no later call goes back to the file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fff_parser/fff_parser.h"
#include "flir_sdk/enums.h"

namespace flir_sdk {

// A file's bytes: held in memory, or mapped read-only so that only the pages
// touched are read (a recording of gigabytes opens as fast as its first
// frame). Movable, not copyable.
class FileBytes {
 public:
  FileBytes() = default;
  // Bytes already in memory (test readers hand these).
  FileBytes(std::vector<uint8_t> bytes) : held_(std::move(bytes)) {}  // NOLINT: implicit on purpose
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  // Maps the regular file at `path`. Throws FLIRSDKError "<reason>" (the
  // system's text: missing, no permission, a folder or other non-regular file).
  static FileBytes map(const std::string& path);

  std::span<const uint8_t> span() const {
    return mapped_ ? std::span(mapped_, mapped_size_) : std::span(held_);
  }
  const uint8_t* data() const { return span().data(); }
  size_t size() const { return span().size(); }

 private:
  std::vector<uint8_t> held_;
  const uint8_t* mapped_ = nullptr;
  size_t mapped_size_ = 0;
};

// The regular file at `path`, mapped (FileBytes::map).
FileBytes read_regular_file(const std::string& path);

// Reads through the installed reader (read_regular_file unless a test
// installed another with ScopedFileReader).
FileBytes read_image_file(const std::string& path);

using FileReader = std::function<FileBytes(const std::string& path)>;

// Installs `reader` for read_image_file until destroyed (tests: a counting
// or in-memory file source).
class ScopedFileReader {
 public:
  explicit ScopedFileReader(FileReader reader);
  ~ScopedFileReader();
  ScopedFileReader(const ScopedFileReader&) = delete;
  ScopedFileReader& operator=(const ScopedFileReader&) = delete;

 private:
  FileReader saved_;
};

// What the access layer reads from the file's bytes itself, parsed once at open.
struct ImageFileFacts {
  // The camera's firmware from the embedded photo's EXIF (firmware_exif.h).
  std::optional<std::string> firmware;
  std::vector<fff_parser::TextAnnotation> text_annotations;
  std::vector<fff_parser::MeterLinkReading> meterlink;
  // FFF frames in the file (fff_parser::count_fff_frames): 1 for a JPEG or
  // a single FFF, more for a .seq/.csq recording, 0 when unknown.
  size_t frame_count = 0;
  // The container: JPEG (radiometric JPEG) or FFF (.fff, .seq, .csq).
  std::optional<FileFormat> container;

  // Never throws: malformed parts are left empty.
  static ImageFileFacts from_bytes(std::span<const uint8_t> file_bytes) noexcept;
};

}  // namespace flir_sdk
