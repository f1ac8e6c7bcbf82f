#include "core/image_loader.h"

#include <cmath>
#include <string>
#include <utility>

#include "container/exif_summary.h"
#include "container/fff_reader.h"
#include "container/flir_app1.h"
#include "container/jpeg_segments.h"
#include "core/engine_error.h"
#include "records/camera_info_decoder.h"
#include "records/png_decompressor.h"

namespace quarn {

namespace {

// What the bytes look like, for the message of a file that is not thermal.
const char* describe_other(ByteView bytes) {
  static constexpr uint8_t kTiffLittle[] = {'I', 'I', 42, 0};
  static constexpr uint8_t kTiffBig[] = {'M', 'M', 0, 42};
  if (bytes.empty()) return "the file is empty";
  if (looks_like_png(bytes)) return "a PNG image without radiometric data";
  if (bytes.starts_with(kTiffLittle) || bytes.starts_with(kTiffBig))
    return "a TIFF image without radiometric data";
  return "neither a radiometric JPEG nor an FFF file";
}

void require_record(const FffBlock& fff, uint16_t type, const char* what) {
  if (fff.find(type) == nullptr) {
    throw EngineError(ACS_ERR_NOT_THERMAL, std::string("the FFF data has no ") + what + " record");
  }
}

DecodedFile decode_fff(DecodedFile file, ByteView fff_bytes) {
  file.fff = read_fff_block(fff_bytes);
  require_record(file.fff, fff_type::camera_info, "camera-info");
  require_record(file.fff, fff_type::raw_data, "raw thermal data");
  file.camera = decode_camera_info(ByteView(file.fff.find(fff_type::camera_info)->bytes));
  const PlanckConstants& planck = file.camera.calibration.planck;
  if (!(planck.r1 > 0.0 && planck.b > 0.0 && planck.r2 != 0.0) || !std::isfinite(planck.r1) ||
      !std::isfinite(planck.b) || !std::isfinite(planck.r2) || !std::isfinite(planck.f)) {
    throw EngineError(ACS_ERR_CORRUPT, "the camera-info record has no usable Planck constants");
  }
  file.raw = decode_raw_data(*file.fff.find(fff_type::raw_data), file.camera);
  return file;
}

}  // namespace

ImageData load_image(std::vector<uint8_t> bytes) {
  DecodedFile file;
  file.source.bytes = std::move(bytes);
  const ByteView view(file.source.bytes);
  if (looks_like_jpeg(view)) {
    const std::vector<JpegSegment> segments = scan_jpeg_segments(view);
    std::vector<uint8_t> fff = join_flir_app1(segments);
    if (fff.empty()) throw EngineError(ACS_ERR_NOT_THERMAL, "a JPEG image without FLIR radiometric data");
    file.source.kind = SourceKind::radiometric_jpeg;
    file.exif = read_exif_summary(segments);
    return ImageData::from_decoded(decode_fff(std::move(file), ByteView(fff)));
  }
  if (looks_like_fff(view) || looks_like_aff(view)) {
    file.source.kind = SourceKind::fff;
    // Moving the file keeps the vector's buffer, so `view` stays valid.
    return ImageData::from_decoded(decode_fff(std::move(file), view));
  }
  throw EngineError(ACS_ERR_NOT_THERMAL, describe_other(view));
}

}  // namespace quarn
