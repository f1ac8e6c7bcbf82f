#include "sequence/frame_index.h"

#include <algorithm>
#include <optional>

#include "base/engine_error.h"
#include "container/fff_block.h"
#include "container/fff_reader.h"

namespace quarn {

namespace {

constexpr uint64_t kMaxMissingPadding = 16;
// Real directories hold a few dozen entries; larger ones are read in place.
constexpr uint64_t kMaxCopiedDirectory = 64 * 1024;

// How many bytes of zero padding the block lacks at the end of `rest`, when
// that is all it lacks: only raw-data records run past the end, by a few
// bytes, and what the file holds of each ends with the JPEG-LS end-of-image
// marker followed by zeros. Nothing otherwise.
std::optional<uint64_t> missing_padding(ByteView rest, uint64_t content_end) {
  const uint64_t missing = content_end - rest.size();
  if (missing > kMaxMissingPadding) return std::nullopt;
  for (const FffRecordPlace& place : fff_record_places(rest)) {
    if (place.offset + place.length <= rest.size()) continue;
    if (place.type != fff_type::raw_data || place.offset >= rest.size()) return std::nullopt;
    const auto held = rest.sub_view_from(place.offset).bytes();
    size_t end = held.size();
    while (end > 0 && held[end - 1] == 0) --end;
    if (end < 2 || held[end - 2] != 0xFF || held[end - 1] != 0xD9) return std::nullopt;
  }
  return missing;
}

}  // namespace

std::vector<FrameLocation> index_fff_frames(ByteView file, const ReadAt& read) {
  std::vector<FrameLocation> frames;
  std::vector<uint8_t> header(kFffHeaderSize);
  std::vector<uint8_t> directory;
  uint64_t offset = 0;
  while (offset < file.size()) {
    const ByteView rest = file.sub_view_from(offset);
    FffExtent extent;
    try {
      if (read(offset, header) != header.size()) break;
      const FffDirectoryPlace place = fff_directory_place(ByteView(header));
      if (place.offset > rest.size() || place.size > rest.size() - place.offset) break;
      if (place.size > kMaxCopiedDirectory) {
        extent = fff_block_extent(rest);  // no copy the size of a hostile count
      } else {
        directory.resize(place.size);
        if (read(offset + place.offset, directory) != directory.size()) break;
        extent = fff_block_extent(ByteView(header), ByteView(directory));
      }
    } catch (const EngineError& error) {
      if (error.code() == ErrorCode::file_read) throw;  // the disk failed, not the frame
      break;
    } catch (const FormatError&) {
      break;
    }
    // Every block holds at least its header, so the walk always moves on.
    if (extent.content_end < kFffHeaderSize) break;
    uint64_t padding = 0;
    if (extent.content_end > rest.size()) {
      const auto missing = missing_padding(rest, extent.content_end);
      if (!missing) break;
      padding = *missing;
    }
    const uint64_t length = std::min(extent.length, rest.size());
    frames.push_back({offset, length, padding});
    offset += length;
  }
  return frames;
}

std::vector<FrameLocation> index_fff_frames(ByteView file) {
  return index_fff_frames(file, [file](uint64_t offset, std::span<uint8_t> out) -> size_t {
    if (offset >= file.size()) return 0;
    const auto held = file.sub_view_from(offset).bytes();
    const size_t count = std::min<size_t>(held.size(), out.size());
    std::copy_n(held.begin(), count, out.begin());
    return count;
  });
}

}  // namespace quarn
