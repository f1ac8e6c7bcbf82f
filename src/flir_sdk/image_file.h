#pragma once
// An image file is read once per open: ThermalImage reads its bytes through
// read_image_file, hands them to the engine (ACS_ThermalImage_openFromMemory)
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

// Largest file opened (as in the engine).
inline constexpr uint64_t kMaxImageFileSize = uint64_t{1} << 31;

// The whole of a regular file, in one open and one pass of reads. Throws
// FLIRSDKError "<reason>" (the system's text: missing, no permission, a
// folder or other non-regular file, larger than kMaxImageFileSize).
std::vector<uint8_t> read_regular_file(const std::string& path);

// Reads through the installed reader (read_regular_file unless a test
// installed another with ScopedFileReader).
std::vector<uint8_t> read_image_file(const std::string& path);

using FileReader = std::function<std::vector<uint8_t>(const std::string& path)>;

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
