/*
 * Assembles the bytes of a saved image and writes them to disk. A block is taken from the source
 * or built from scratch, then camera info, palette, measurements and isotherms are brought up to
 * date in it before it is serialised. The JPEG format wraps that same block around an encoded
 * preview, so both formats carry identical radiometric data.
 */
#include "save/image_saver.h"

#include "base/engine_error.h"
#include "container/fff_writer.h"
#include "container/radiometric_jpeg_writer.h"
#include "io/file_io.h"
#include "isotherm/image_isotherms.h"
#include "isotherm/isotherm_record.h"
#include "records/measurement_record.h"
#include "records/written_records.h"
#include "save/jpeg_encoder.h"

namespace quarn {
namespace {

using namespace written_records;

constexpr uint32_t kCameraSlots = 14;

// An image made by size has no file: its block is built from scratch.
FffBlock block_for_created_image(const ImageData& data) {
  // The camera description is a copy whose size, parameters and calibration are overwritten, so
  // the new record agrees with the counts stored beside it.
  CameraInfo info = data.camera();
  info.width = data.width();
  info.height = data.height();
  info.parameters = data.parameters();
  info.calibration = data.calibration();
  FffBlock block;
  block.big_endian_header = true;
  block.directory_slots = kCameraSlots;
  block.records.push_back(make(fff_type::camera_info, 1, kCameraInfoVersion, build_camera_info(info)));
  block.records.push_back(make(fff_type::raw_data, kRawLittleEndian, kRawDataVersion,
                               build_raw_data(data.width(), data.height(), data.raw())));
  return block;
}

// When the type already exists only the bytes are taken over: the stored record keeps its place
// and its other fields, and those set in `record` are dropped.
void replace_or_add(FffBlock& block, FffRecord record) {
  if (FffRecord* existing = block.find(record.type)) {
    existing->bytes = std::move(record.bytes);
    return;
  }
  block.records.push_back(std::move(record));
}

}  // namespace

std::vector<uint8_t> build_fff_for_save(ThermalImage& image, const ViewForSave& view) {
  const ImageData& data = image.data;
  // A copy in both cases, so the edits below leave the image's own records as they were.
  FffBlock block = data.source().kind == SourceKind::created ? block_for_created_image(data) : data.fff();

  if (FffRecord* camera = block.find(fff_type::camera_info))
    camera->bytes = patch_camera_info(camera->bytes, data.parameters(), view.scale);

  if (view.palette_record)
    replace_or_add(block, make(fff_type::palette_info, 1, kPaletteVersion, *view.palette_record));

  // Measurements are re-encoded only when they changed, so a camera's record
  // stays byte for byte otherwise.
  const measure::Collection& measurements = image.measurements;
  if (measurements.loaded && measurements.modified) {
    auto bytes = records::encode_measurement_record(measure::to_tools(measurements));
    replace_or_add(block, make(fff_type::measurement_info, 1, kMeasurementVersion, std::move(bytes)));
  }
  // Isotherms likewise; none left removes the stored record.
  if (auto record = isotherm::record_for_save(image.isotherms)) {
    // No value from record_for_save skips this branch and keeps what is stored. Otherwise every
    // record of the type goes first, so an old one cannot remain beside the new; an empty result
    // then adds nothing.
    std::erase_if(block.records, [](const FffRecord& r) { return r.type == isotherm::kIsothermRecordType; });
    if (!record->empty())
      block.records.push_back(
          make(isotherm::kIsothermRecordType, 0, isotherm::kIsothermRecordVersion, std::move(*record)));
  }
  return write_fff_block(block);
}

std::vector<uint8_t> build_radiometric_jpeg(ThermalImage& image, const ViewForSave& view,
                                            const PreviewPicture& preview) {
  std::vector<uint8_t> fff = build_fff_for_save(image, view);
  std::vector<uint8_t> jpeg = encode_jpeg(preview.rgba, preview.width, preview.height, preview.stride);
  const SourceFile& source = image.data.source();
  // The source's EXIF segments are carried over, while the picture itself is the new preview.
  return assemble_radiometric_jpeg(jpeg, source.exif_segments, fff);
}

void save_image(ThermalImage& image, const std::filesystem::path& path, SaveFormat format,
                const ViewForSave& view, const PreviewPicture& preview) {
  std::vector<uint8_t> bytes;
  switch (format) {
    case SaveFormat::radiometric_jpeg:
      bytes = build_radiometric_jpeg(image, view, preview);
      break;
    case SaveFormat::fff:
      bytes = build_fff_for_save(image, view);
      break;
  }
  // Reached only once all the bytes exist, so a failure while building or encoding leaves the
  // target file alone.
  write_file_atomically(path, bytes);
}

}  // namespace quarn
