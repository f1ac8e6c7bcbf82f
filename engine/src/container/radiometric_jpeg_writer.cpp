/*
 * Builds a radiometric JPEG by splicing segments into a finished preview, and collects the EXIF
 * segments worth keeping from a source JPEG. Both work on the segment list of scan_jpeg_segments
 * and copy bytes without re-encoding. The output order is the preview's start, EXIF, FLIR
 * segments, then the rest of the preview.
 */
#include "container/radiometric_jpeg_writer.h"

#include "base/engine_error.h"
#include "container/flir_app1_writer.h"
#include "format_core/jpeg_segments.h"

namespace quarn {
namespace {

// APP1 is shared by several kinds of data, FLIR blocks among them, so the marker alone does not
// identify EXIF; the payload must also start with its six-byte signature.
bool is_exif(const JpegSegment& segment) {
  static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  return segment.marker == jpeg_marker::app1 && segment.payload.starts_with(kExif);
}

std::span<const uint8_t> whole_segment(std::span<const uint8_t> file, const JpegSegment& segment) {
  // Marker (2 bytes), length word (2 bytes), payload.
  return file.subspan(segment.offset, 4 + segment.payload.size());
}

}  // namespace

// Segments are gathered before the copy loop starts, so a scan that throws yields an empty list
// and not a partial one.
std::vector<std::vector<uint8_t>> exif_segments_of(std::span<const uint8_t> jpeg_file) {
  std::vector<std::vector<uint8_t>> out;
  ByteView view(jpeg_file, ByteOrder::big);
  if (!looks_like_jpeg(view)) return out;
  try {
    for (const auto& segment : scan_jpeg_segments(view)) {
      if (!is_exif(segment)) continue;
      auto bytes = whole_segment(jpeg_file, segment);
      out.emplace_back(bytes.begin(), bytes.end());
    }
  } catch (const EngineError&) {
    // A damaged source keeps no EXIF; the radiometric data is what matters.
  } catch (const FormatError&) {
  }
  return out;
}

std::vector<uint8_t> assemble_radiometric_jpeg(std::span<const uint8_t> preview,
                                               const std::vector<std::vector<uint8_t>>& exif_segments,
                                               std::span<const uint8_t> fff_block) {
  ByteView view(preview, ByteOrder::big);
  auto segments = scan_jpeg_segments(view);
  // The preview's own APP0 (JFIF) stays first; everything after it follows
  // the FLIR segments unchanged, entropy-coded data included.
  uint64_t rest = 2;
  // An APP0 at offset 2 with a 14-byte payload ends at 2 + 4 + 14 = 20, where the new segments go
  // in. If another segment comes first, they go right after SOI, at offset 2.
  if (!segments.empty() && segments.front().marker == jpeg_marker::app0)
    rest = segments.front().offset + 4 + segments.front().payload.size();

  std::vector<uint8_t> out(preview.begin(), preview.begin() + rest);
  for (const auto& exif : exif_segments) out.insert(out.end(), exif.begin(), exif.end());
  for (const auto& flir : split_into_flir_app1(fff_block)) out.insert(out.end(), flir.begin(), flir.end());
  out.insert(out.end(), preview.begin() + rest, preview.end());
  return out;
}

}  // namespace quarn
