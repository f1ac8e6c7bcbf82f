/*
 * Narrows one byte view step by step: file to FFF block, block to embedded photo, photo to EXIF
 * TIFF block, and that to the software text. Input that is not FFF itself is scanned as a JPEG,
 * and its FLIR chunks are joined into a block first. A step that finds nothing ends the search
 * with an empty result, as does a FormatError.
 */
#include "flir_sdk/firmware_exif.h"

#include <iterator>
#include <string_view>
#include <vector>

#include "format_core/exif_ifd.h"
#include "format_core/fff_directory.h"
#include "format_core/flir_app1.h"
#include "format_core/unicode_text.h"

namespace flir_sdk {
namespace {

using quarn::ByteView;

// The embedded image record holds a geometry header, then the photo.
constexpr uint64_t kPhotoOffset = 0x20;
constexpr uint16_t kMaxDirectoryEntries = 30;

// The photo's bytes inside an FFF block; empty when the block has none.
ByteView embedded_photo(ByteView block) {
  if (!quarn::looks_like_fff(block) || !block.contains(0, quarn::kFffHeaderSize)) return {};
  const std::optional<quarn::ByteOrder> order = quarn::fff_version_order(block);
  if (!order) return {};
  // The directory's place and entries are read in this byte order, so it must be set before either
  // is looked up.
  block = block.with_order(*order);
  const quarn::FffDirectoryPlace place = quarn::fff_directory_place_in(block);
  ByteView photo;
  quarn::for_each_fff_directory_entry(
      block.sub_view(place.offset, place.size), [&](const quarn::FffDirectoryEntry& entry) {
        // The first embedded-image entry that yields bytes wins; once photo is filled, later ones
        // are passed over.
        if (entry.type == quarn::fff_type::embedded_image && photo.empty())
          photo = block.sub_view(entry.offset, entry.length).clipped(kPhotoOffset, entry.length);
      });
  return photo;
}

std::optional<std::string> software_text(ByteView tiff) {
  std::optional<std::string> found;
  quarn::for_each_ifd_entry(
      tiff, quarn::first_ifd_offset(tiff), kMaxDirectoryEntries, [&](const quarn::IfdEntry& entry) {
        if (entry.tag != quarn::exif_tag::software || entry.type != quarn::exif_type::ascii) return true;
        const auto raw = quarn::ifd_value_bytes(tiff, entry, 1).bytes();
        // Padding must go before the empty check: "1.2\0\0" becomes "1.2", while a value of NULs
        // alone becomes empty and is skipped.
        std::string text = quarn::decode_ascii_lossy(
            std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
        while (!text.empty() && text.back() == '\0') text.pop_back();
        // The vendor library's own placeholder is no firmware version.
        if (text.empty() || text.find("Common_dll") != std::string::npos) return true;
        found = std::move(text);
        return false;
      });
  return found;
}

}  // namespace

std::optional<std::string> firmware_from_embedded_jpeg(std::span<const uint8_t> file_bytes) {
  try {
    const ByteView file(file_bytes);
    // Declared outside the branch because block and the views cut from it point into this buffer.
    std::vector<uint8_t> joined;
    ByteView block = file;
    if (!quarn::looks_like_fff(file)) {
      joined = quarn::join_flir_chunks(quarn::flir_chunks_of(quarn::scan_jpeg_stream(file)));
      block = ByteView(joined);
    }
    const ByteView photo = embedded_photo(block);
    if (!quarn::looks_like_jpeg(photo)) return std::nullopt;
    const std::optional<ByteView> tiff = quarn::first_exif_tiff_block(quarn::scan_jpeg_stream(photo));
    if (!tiff) return std::nullopt;
    return software_text(*tiff);
  } catch (const quarn::FormatError&) {
    return std::nullopt;
  }
}

}  // namespace flir_sdk
