#pragma once
// An image file is read once per open: ThermalImage reads what it needs
// through read_image_file, hands the bytes to the engine
// (ACS_ThermalImage_openFromMemory) and keeps what the access layer takes
// from them itself (ImageFileFacts), so no later call goes back to the file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fff_parser/fff_parser.h"
#include "flir_sdk/enums.h"
#include "flir_sdk/jpeg_metadata.h"

namespace flir_sdk {

// What an open needs of a file, read once: the bytes the engine decodes (a
// radiometric JPEG whole; of an FFF file its first frame alone, so a
// recording of gigabytes opens as fast as a still) and whether more frames
// follow. Only the first two frames are looked for: a recording's player
// indexes the rest.
// Read with pread, never mapped: a file cut short while open cannot raise
// SIGBUS. Movable, not copyable.
class FileBytes {
 public:
  FileBytes() = default;
  // A whole file already in memory (test readers hand these): indexed the
  // same way, then cut to what a file read would hold.
  FileBytes(std::vector<uint8_t> whole_file);  // NOLINT: implicit on purpose
  FileBytes(FileBytes&&) noexcept = default;
  FileBytes& operator=(FileBytes&&) noexcept = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // Reads the regular file at `path`. Throws FLIRSDKError "<reason>" (the
  // system's text: missing, no permission, a folder or other non-regular
  // file; a JPEG too large to be radiometric).
  static FileBytes read(const std::string& path);

  std::span<const uint8_t> span() const { return bytes_; }
  const uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }

  // More than one FFF frame: a .seq/.csq recording.
  bool is_recording() const { return recording_; }
  // Of a file of one frame: why its frames end before the file does (a
  // second frame cut off or damaged). A recording's player tells its own.
  const std::string& frames_end_early() const { return frames_end_early_; }

 private:
  std::vector<uint8_t> bytes_;
  bool recording_ = false;
  std::string frames_end_early_;
  friend class FrameIndexer;
};

// The regular file at `path` (FileBytes::read).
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
  // As FileBytes tells them.
  bool recording = false;
  std::string frames_end_early;
  // The container: JPEG (radiometric JPEG) or FFF (.fff, .seq, .csq).
  std::optional<FileFormat> container;
  // A radiometric JPEG's own EXIF fields and XMP packet.
  JpegMetadata jpeg_metadata;

  // Never throws: malformed parts are left empty.
  static ImageFileFacts from_file(const FileBytes& file) noexcept;
};

}  // namespace flir_sdk
