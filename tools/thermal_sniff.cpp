#include "thermal_sniff.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "fff_parser/flir_segments.h"

namespace quarn_tool {
namespace {

// The FLIR segments follow the EXIF and XMP segments, each at most 64 KiB.
constexpr size_t kSniffBytes = 256 * 1024;

std::vector<uint8_t> read_prefix(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return bytes;
  bytes.resize(kSniffBytes);
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n <= 0) break;
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(filled);
  return bytes;
}

}  // namespace

bool looks_like_thermal_file(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const std::vector<uint8_t> bytes = read_prefix(path);
  constexpr std::array<uint8_t, 4> kFffMagic{'F', 'F', 'F', 0};
  if (bytes.size() >= kFffMagic.size() && std::equal(kFffMagic.begin(), kFffMagic.end(), bytes.begin()))
    return true;
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  return !fff_parser::_extract_flir_app1_chunks(bytes).empty();
}

}  // namespace quarn_tool
