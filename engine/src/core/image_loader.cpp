/*
 * Turns a file's bytes into a decoded image by asking the shared content test which container they
 * hold and filling one local DecodedFile. A radiometric JPEG first has its FLIR chunks joined into
 * one FFF block, while a plain FFF file is cut down to its first block. Both paths then meet in
 * decode_records, which decodes the camera information before the raw counts because the raw
 * decoder takes the camera as an input. Bytes of neither kind go to refuse, which ends in an
 * exception on every path.
 */
#include "core/image_loader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "container/exif_summary.h"
#include "container/fff_reader.h"
#include "container/radiometric_jpeg_writer.h"
#include "format_core/flir_app1.h"
#include "format_core/jpeg_segments.h"
#include "io/file_io.h"
#include "records/camera_info_decoder.h"
#include "records/png_decompressor.h"
#include "records/raw_data_decoder.h"
#include "rules/thermal_file.h"

namespace quarn {

namespace {

// Why bytes the thermal-file test refused cannot be opened. A JPEG whose
// segments are broken before any FLIR segment is damaged, not foreign.
[[noreturn]] void refuse(ByteView bytes) {
  static constexpr uint8_t kTiffLittle[] = {'I', 'I', 42, 0};
  static constexpr uint8_t kTiffBig[] = {'M', 'M', 0, 42};
  if (bytes.empty()) throw EngineError(ErrorCode::not_thermal, "the file is empty");
  if (looks_like_aff(bytes))
    throw EngineError(ErrorCode::unsupported, "old AFF thermal files are not supported");
  if (looks_like_jpeg(bytes)) {
    // Called for its exception alone: the segments are dropped, and a scan that throws takes the
    // place of the not_thermal error below.
    scan_jpeg_segments(bytes);
    throw EngineError(ErrorCode::not_thermal, "a JPEG image without FLIR radiometric data");
  }
  if (looks_like_png(bytes))
    throw EngineError(ErrorCode::not_thermal, "a PNG image without radiometric data");
  if (bytes.starts_with(kTiffLittle) || bytes.starts_with(kTiffBig))
    throw EngineError(ErrorCode::not_thermal, "a TIFF image without radiometric data");
  throw EngineError(ErrorCode::not_thermal, "neither a radiometric JPEG nor an FFF file");
}

void require_record(const FffBlock& fff, uint16_t type, const char* what) {
  if (fff.find(type) == nullptr) {
    throw EngineError(ErrorCode::not_thermal, std::string("the FFF data has no ") + what + " record");
  }
}

// The first block of an FFF file: a recording's first frame, or the whole
// file when its extent cannot be told (the reader then says what is wrong).
ByteView first_fff_block(ByteView file) {
  if (!looks_like_fff(file)) return file;
  try {
    const FffExtent extent = fff_block_extent(file);
    // The length is raised to at least one header, then capped at the file size, so a block
    // stating 5000 bytes in a 3000-byte file yields a view of 3000.
    return file.sub_view(0, std::min<uint64_t>(std::max(extent.length, kFffHeaderSize), file.size()));
  } catch (const EngineError&) {
    return file;
  } catch (const FormatError&) {
    return file;
  }
}

// Camera information and raw counts from the FFF records already read.
void decode_records(DecodedFile& file) {
  require_record(file.fff, fff_type::camera_info, "camera-info");
  require_record(file.fff, fff_type::raw_data, "raw thermal data");
  file.camera = decode_camera_info(ByteView(file.fff.find(fff_type::camera_info)->bytes));
  const PlanckConstants& planck = file.camera.calibration.planck;
  // A NaN r1 or b fails its > test, but a NaN r2 passes != 0.0 and is caught only by isfinite. r2
  // may be negative, and f needs only to be finite.
  if (!(planck.r1 > 0.0 && planck.b > 0.0 && planck.r2 != 0.0) || !std::isfinite(planck.r1) ||
      !std::isfinite(planck.b) || !std::isfinite(planck.r2) || !std::isfinite(planck.f)) {
    throw EngineError(ErrorCode::corrupt, "the camera-info record has no usable Planck constants");
  }
  decode_raw_data_into(*file.fff.find(fff_type::raw_data), file.camera, file.raw);
}

}  // namespace

void decode_fff_into(ByteView block, DecodedFile& file) {
  read_fff_block_into(block, file.fff);
  decode_records(file);
}

ImageData load_image(std::span<const uint8_t> bytes) {
  DecodedFile file;
  const ByteView view(bytes);
  switch (rules::thermal_content(view)) {
    case rules::ThermalContent::radiometric_jpeg: {
      // The limit is applied on this path alone; an FFF recording may be longer, since just its
      // first block is read.
      if (bytes.size() > kMaxInputFileSize) throw EngineError(ErrorCode::file_read, "file too large");
      const std::vector<JpegSegment> segments = scan_jpeg_segments(view);
      std::vector<uint8_t> fff = join_flir_chunks(flir_chunks_of(segments));
      if (fff.empty())
        throw EngineError(ErrorCode::not_thermal, "a JPEG image without FLIR radiometric data");
      file.source.kind = SourceKind::radiometric_jpeg;
      file.source.exif_segments = exif_segments_of(bytes);
      file.exif = read_exif_summary(segments);
      // The joined buffer is handed over to the reader here, so fff must not be used after this
      // line.
      read_fff_block_adopting(std::move(fff), file.fff);
      decode_records(file);
      return ImageData::from_decoded(std::move(file));
    }
    case rules::ThermalContent::fff:
      file.source.kind = SourceKind::fff;
      decode_fff_into(first_fff_block(view), file);
      return ImageData::from_decoded(std::move(file));
    case rules::ThermalContent::other:
      break;
  }
  refuse(view);
}

}  // namespace quarn
