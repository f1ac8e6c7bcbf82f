/*
 * Sorts files by their first bytes: an FFF start settles the answer at once, while a JPEG start
 * leads to a walk over the segment headers. The rule reaches its data only through a ReadAt, which
 * either cuts from bytes in memory or calls pread on an open file. The path test maps both thermal
 * kinds to one answer and turns an exception while reading into unreadable.
 */
#include "rules/thermal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "format_core/fff_directory.h"
#include "format_core/jpeg_segments.h"
#include "rules/file_descriptor.h"

namespace quarn::rules {
namespace {

// A marker, its length word and "FLIR\0" fit with room for fill bytes.
constexpr size_t kWindowSize = 16;
// Cameras write about a dozen segments before the FLIR ones.
constexpr int kMostSegments = 64;
constexpr uint8_t kFlirMagic[] = {'F', 'L', 'I', 'R', 0};

ThermalContent walk_jpeg_segments(const ReadAt& read) {
  std::array<uint8_t, kWindowSize> window{};
  uint64_t position = 2;  // after SOI
  // A pass spent on fill bytes or on a marker without a length also counts towards kMostSegments.
  for (int segment = 0; segment < kMostSegments && position < kThermalSearchBytes; ++segment) {
    const ByteView view(std::span<const uint8_t>(window).first(read(position, window)), ByteOrder::big);
    if (view.size() < 2 || view.u8_at(0) != 0xFF) return ThermalContent::other;
    uint64_t at = 1;
    while (at < view.size() && view.u8_at(at) == 0xFF) ++at;  // fill bytes
    const uint64_t needed = at + 1 + 2 + sizeof kFlirMagic;
    // A marker at index 8 still fits, as 8 + 1 + 2 + 5 = 16. At index 9 the window is read again 8
    // bytes further on, which puts the marker at index 1. A short window means the end of the
    // file, so reading again would not help.
    if (!view.contains(0, needed) && view.size() == window.size()) {
      position += at - 1;  // read again from the last fill byte
      continue;
    }
    if (at >= view.size()) return ThermalContent::other;
    const uint8_t marker = view.u8_at(at);
    if (marker == jpeg_marker::sos || marker == jpeg_marker::eoi) return ThermalContent::other;
    if (jpeg_marker_has_no_length(marker)) {
      position += at + 1;
      continue;
    }
    if (!view.contains(at + 1, 2)) return ThermalContent::other;
    const uint16_t length = view.u16_at(at + 1);
    // The length word counts its own two bytes, so a smaller value is malformed.
    if (length < 2) return ThermalContent::other;
    if (marker == jpeg_marker::app1 && view.starts_with(kFlirMagic, at + 3))
      return ThermalContent::radiometric_jpeg;
    // With the marker at index 1 and a length of 16, the next segment starts 1 + 1 + 16 = 18 bytes
    // on.
    position += at + 1 + length;
  }
  return ThermalContent::other;
}

}  // namespace

ThermalContent thermal_content(const ReadAt& read) {
  std::array<uint8_t, 4> start{};
  const ByteView view(std::span<const uint8_t>(start).first(read(0, start)));
  if (looks_like_fff(view)) return ThermalContent::fff;
  if (!looks_like_jpeg(view)) return ThermalContent::other;
  return walk_jpeg_segments(read);
}

ThermalContent thermal_content(ByteView bytes) noexcept {
  const ByteView searched = bytes.clipped(0, kThermalSearchBytes);
  return thermal_content([&](uint64_t offset, std::span<uint8_t> out) -> size_t {
    const ByteView part = searched.clipped(offset, offset + out.size());
    std::ranges::copy(part.bytes(), out.begin());
    return part.size();
  });
}

ThermalFileTest test_thermal_file(const std::filesystem::path& path) noexcept {
  try {
    std::error_code error;
    // A missing path, or one whose status cannot be read, ends here as other, not as unreadable.
    if (!std::filesystem::is_regular_file(path, error)) return ThermalFileTest::other;
    // O_NONBLOCK: a FIFO put at the path since the check must not hang.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0) return ThermalFileTest::unreadable;
    // Asks the opened file itself, since the path may lead elsewhere by now.
    if (!S_ISREG(info.st_mode)) return ThermalFileTest::other;
    const ThermalContent content = thermal_content([&](uint64_t offset, std::span<uint8_t> out) {
      size_t done = 0;
      // pread may return less than asked, and the walk takes a short window for the end of the
      // file, so reading goes on until the window is full or the file ends.
      while (done < out.size()) {
        const ssize_t got =
            ::pread(file.get(), out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::system_error(errno, std::generic_category());
        if (got == 0) break;
        done += static_cast<size_t>(got);
      }
      return done;
    });
    return content == ThermalContent::other ? ThermalFileTest::other : ThermalFileTest::thermal;
  } catch (...) {
    return ThermalFileTest::unreadable;
  }
}

}  // namespace quarn::rules
