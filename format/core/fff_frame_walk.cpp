#include "format_core/fff_frame_walk.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "format_core/fff_directory.h"
#include "format_core/format_error.h"

namespace quarn {
namespace {

constexpr uint64_t kTotalLengthOffset = 0x34;
constexpr uint64_t kMaxMissingPadding = 16;
// Real directories hold a few dozen entries.
constexpr uint64_t kMaxDirectoryBytes = 1 << 20;
// Records lie back to back in real files; gaps this large are holes of a
// sparse file, not data.
constexpr uint64_t kMaxGapBytes = 1 << 20;
// Enough of a raw stream's end to see its end marker behind the zeros.
constexpr uint64_t kTailBytes = 4096;

struct Header {
  ByteView view;  // in the header's order
  FffDirectoryPlace place;
  uint64_t stated_length = 0;
};

}  // namespace

class FffFrameCursor::Walker {
 public:
  Walker(uint64_t file_size, FffReadAt read) : file_size_(file_size), read_(std::move(read)) {}

  // The block header at `offset` when one is there.
  std::optional<Header> header_at(uint64_t offset, std::vector<uint8_t>& bytes) const {
    bytes.resize(kFffHeaderSize);
    if (offset > file_size_ || file_size_ - offset < kFffHeaderSize) return std::nullopt;
    if (read_(offset, bytes) != bytes.size()) return std::nullopt;
    const ByteView view(bytes);
    if (!looks_like_fff(view)) return std::nullopt;
    try {
      const std::optional<ByteOrder> order = fff_version_order(view);
      if (!order) return std::nullopt;
      Header header;
      header.view = view.with_order(*order);
      header.stated_length = header.view.u32_at(kTotalLengthOffset);
      header.place = fff_directory_place_in(header.view);
      return header;
    } catch (const FormatError&) {
      return std::nullopt;
    }
  }

  // The block's location, or nothing when it is damaged or cut off.
  std::optional<FffFrameLocation> block_at(uint64_t offset, const Header& header) {
    const uint64_t available = file_size_ - offset;
    const FffDirectoryPlace place = header.place;
    if (place.size > kMaxDirectoryBytes || place.offset > available || place.size > available - place.offset)
      return fail("its record directory (" + std::to_string(place.size / kFffDirectoryEntrySize) +
                  " entries at offset " + std::to_string(place.offset) + ") lies outside the file");
    directory_.resize(place.size);
    if (read_(offset + place.offset, directory_) != directory_.size())
      return fail("its directory is cut off");
    const ByteView directory = ByteView(directory_).with_order(header.view.order());
    FffExtent extent;
    try {
      extent = fff_extent_in(header.view, place, directory);
    } catch (const FormatError& error) {
      return fail(error.what());
    }
    uint64_t held = place.offset + place.size;
    std::string implausible;
    for_each_fff_directory_entry(directory, [&](const FffDirectoryEntry& entry) {
      if (entry.type == 0) return;
      if (entry.length > max_fff_record_length(entry.type) && implausible.empty())
        implausible = "record type " + std::to_string(entry.type) + " claims " +
                      std::to_string(entry.length) + " bytes, more than such a record ever holds";
      held += entry.length;
    });
    if (!implausible.empty()) return fail(implausible);
    if (extent.content_end > held + kMaxGapBytes)
      return fail("its records lie far apart (" + std::to_string(extent.content_end - held) +
                  " bytes between them), as no real file's do");

    FffFrameLocation frame{offset, extent.content_end, 0, false};
    if (extent.content_end > available) {
      const uint64_t missing = extent.content_end - available;
      if (missing > kMaxMissingPadding || !lacks_only_padding(offset, available, directory))
        return fail("it is cut off: its records end " + std::to_string(missing) +
                    " bytes past the end of the file");
      frame.length = available;
      frame.missing_padding = missing;
      return frame;
    }
    // The stated length counts when another block (or the file's end) is
    // where it says; a hostile one pointing into a sparse void is ignored.
    const uint64_t stated = header.stated_length;
    if (stated > extent.content_end && stated <= available &&
        (stated == available || header_at(offset + stated, probe_)))
      frame.length = stated;
    return frame;
  }

  // Why the last block failed.
  const std::string& problem() const { return problem_; }

 private:
  std::optional<FffFrameLocation> fail(std::string problem) {
    problem_ = std::move(problem);
    return std::nullopt;
  }

  // True when all a cut-off block lacks is zero padding after the end marker
  // of a JPEG-LS raw stream: only raw-data records run past the end, and
  // what the file holds of each ends with FF D9 and zeros.
  bool lacks_only_padding(uint64_t offset, uint64_t available, ByteView directory) {
    bool only_padding = true;
    for_each_fff_directory_entry(directory, [&](const FffDirectoryEntry& entry) {
      if (!only_padding || entry.type == 0 || uint64_t{entry.offset} + entry.length <= available) return;
      if (entry.type != fff_type::raw_data || entry.offset >= available) {
        only_padding = false;
        return;
      }
      const uint64_t start =
          std::max<uint64_t>(entry.offset, available > kTailBytes ? available - kTailBytes : 0);
      tail_.resize(available - start);
      if (read_(offset + start, tail_) != tail_.size()) {
        only_padding = false;
        return;
      }
      size_t end = tail_.size();
      while (end > 0 && tail_[end - 1] == 0) --end;
      only_padding = end >= 2 && tail_[end - 2] == 0xFF && tail_[end - 1] == 0xD9;
    });
    return only_padding;
  }

  uint64_t file_size_;
  FffReadAt read_;
  std::vector<uint8_t> directory_;
  std::vector<uint8_t> probe_;
  std::vector<uint8_t> tail_;
  std::string problem_;
};

uint64_t max_fff_record_length(uint16_t type) noexcept {
  constexpr uint64_t kLargeRecord = 64ull << 20;
  constexpr uint64_t kOtherRecord = 16ull << 20;
  return type == fff_type::raw_data || type == fff_type::embedded_image ? kLargeRecord : kOtherRecord;
}

FffFrameCursor::FffFrameCursor(uint64_t file_size, FffReadAt read)
    : file_size_(file_size), walker_(std::make_unique<Walker>(file_size, std::move(read))) {}

FffFrameCursor::~FffFrameCursor() = default;
FffFrameCursor::FffFrameCursor(FffFrameCursor&&) noexcept = default;

std::optional<FffFrameLocation> FffFrameCursor::next() {
  if (ended_ || offset_ >= file_size_) {
    ended_ = true;
    return std::nullopt;
  }
  ended_ = true;  // until a frame is found
  const std::optional<Header> header = walker_->header_at(offset_, header_bytes_);
  if (!header) {
    if (offset_ + kFffHeaderSize > file_size_)
      stop_reason_ = "the file ends within a frame header";
    else
      stop_reason_ = "no frame header at byte " + std::to_string(offset_);
    return std::nullopt;
  }
  if (const std::optional<FffFrameLocation> frame = walker_->block_at(offset_, *header)) {
    // Every block holds at least its header, so the walk always moves on;
    // one that lacks its padding is the last.
    ended_ = frame->length < kFffHeaderSize || frame->missing_padding > 0;
    offset_ += frame->length;
    return frame;
  }
  // Damaged: its own length may still lead to the next frame.
  const uint64_t stated = header->stated_length;
  if (stated < kFffHeaderSize || stated >= file_size_ - offset_ ||
      !walker_->header_at(offset_ + stated, next_bytes_)) {
    stop_reason_ = walker_->problem();
    return std::nullopt;
  }
  ended_ = false;
  const FffFrameLocation damaged{offset_, stated, 0, true};
  offset_ += stated;
  return damaged;
}

FffFrameWalk walk_fff_frames(uint64_t file_size, const FffReadAt& read, size_t limit) {
  FffFrameWalk walk;
  FffFrameCursor cursor(file_size, read);
  while (walk.frames.size() < limit) {
    const std::optional<FffFrameLocation> frame = cursor.next();
    if (!frame) break;
    walk.frames.push_back(*frame);
    if (frame->damaged) ++walk.damaged;
  }
  walk.stop_reason = cursor.stop_reason();
  return walk;
}

FffFrameWalk walk_fff_frames(std::span<const uint8_t> file, size_t limit) {
  return walk_fff_frames(
      file.size(),
      [file](uint64_t offset, std::span<uint8_t> out) -> size_t {
        if (offset >= file.size()) return 0;
        const size_t count = std::min<uint64_t>(file.size() - offset, out.size());
        std::copy_n(file.begin() + static_cast<ptrdiff_t>(offset), count, out.begin());
        return count;
      },
      limit);
}

}  // namespace quarn
