/*
 * Classifies a file from its first bytes: sniff_file() rules out anything but a regular file,
 * read_prefix() loads the start, and the FFF magic is tried before the costlier search of JPEG
 * segments.
 */
#include "thermal_sniff.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "fff_parser/flir_segments.h"

namespace quarn_tool {
namespace {

// The FLIR segments follow the EXIF and XMP segments, each at most 64 KiB.
constexpr size_t kSniffBytes = 256 * 1024;

// False when the file cannot be opened or read.
bool read_prefix(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  // O_NONBLOCK keeps the open from hanging should the path have become a FIFO since the file type
  // was checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  bytes.resize(kSniffBytes);
  size_t filled = 0;
  bool failed = false;
  // One read may return less than asked, so it repeats until the buffer is full, the file ends or
  // an error occurs.
  while (filled < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    failed = n < 0;
    if (n <= 0) break;
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  // Drops the unread tail, so the checks see only bytes from the file; an empty file ends up as
  // `other`.
  bytes.resize(filled);
  return !failed;
}

}  // namespace

SniffedKind sniff_file(const std::filesystem::path& path) {
  std::error_code ec;
  // A missing path also lands here, because the error code form returns false instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return SniffedKind::other;
  std::vector<uint8_t> bytes;
  if (!read_prefix(path, bytes)) return SniffedKind::unreadable;
  constexpr std::array<uint8_t, 4> kFffMagic{'F', 'F', 'F', 0};
  if (bytes.size() >= kFffMagic.size() && std::equal(kFffMagic.begin(), kFffMagic.end(), bytes.begin()))
    return SniffedKind::thermal;
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return SniffedKind::other;
  return fff_parser::_extract_flir_app1_chunks(bytes).empty() ? SniffedKind::other : SniffedKind::thermal;
}

}  // namespace quarn_tool
