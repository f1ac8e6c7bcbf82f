/*
 * Encodes one image as a self-contained block of a recording. Camera info and raw counts are
 * produced afresh and placed first and last, with the source's other records copied between them.
 * The frame number is stamped into both once each is in the block, and the directory ids are
 * assigned at the end, when the number of records is known.
 */
#include "sequence/frame_writer.h"

#include "base/engine_error.h"
#include "container/fff_writer.h"
#include "records/camera_info_writer.h"
#include "records/jpegls_compressor.h"
#include "records/measurement_record.h"
#include "records/record_order.h"
#include "records/written_records.h"

namespace quarn {

namespace {

using namespace written_records;

constexpr uint64_t kFrameCounterOffset = 0x18;
constexpr char kCreator[] = "Quarn";

// The geometry header's frame counter, in the record's own byte order.
void put_frame_number(std::vector<uint8_t>& record, uint32_t frame_number) {
  // A record too short to hold the two counter bytes is left unchanged.
  if (record.size() < kFrameCounterOffset + 2) return;
  const bool big = with_marker_order(ByteView(record)).order() == ByteOrder::big;
  // Only the low 16 bits fit, so frame 65537 is stored as 1. Number 0x0102 is written as 01 02 in
  // a big-endian record and as 02 01 in a little-endian one.
  const auto value = static_cast<uint16_t>(frame_number);
  record[kFrameCounterOffset + (big ? 1 : 0)] = static_cast<uint8_t>(value);
  record[kFrameCounterOffset + (big ? 0 : 1)] = static_cast<uint8_t>(value >> 8);
}

// A stored record is patched, which keeps its other content; only an image without one gets a
// record built from the decoded fields. The empty scale argument leaves the stored display span as
// it is.
std::vector<uint8_t> camera_record(const ImageData& data, std::optional<uint16_t> frame_rate) {
  if (const FffRecord* stored = data.fff().find(fff_type::camera_info))
    return patch_camera_info(stored->bytes, data.parameters(), std::nullopt, frame_rate);
  CameraInfo info = data.camera();
  info.width = data.width();
  info.height = data.height();
  info.parameters = data.parameters();
  info.calibration = data.calibration();
  if (frame_rate) info.frame_rate = *frame_rate;
  return build_camera_info(info);
}

std::vector<uint8_t> raw_record(const ImageData& data, FrameEncoding encoding) {
  if (!encoding.jpegls) return build_raw_data(data.width(), data.height(), data.raw());
  // The geometry header has to be in the vector before the encoder receives it, since the
  // compressed stream follows it in the record.
  std::vector<uint8_t> bytes = raw_data_geometry(data.width(), data.height());
  encode_jpegls_gray16(data.raw(), data.width(), data.height(), bytes);
  return bytes;
}

}  // namespace

std::vector<uint8_t> encode_sequence_frame(const ThermalImage& image, uint32_t frame_number,
                                           FrameEncoding encoding) {
  const ImageData& data = image.data;
  // A width of zero marks an image that was never opened.
  if (data.width() == 0) throw EngineError(ErrorCode::no_data, "no image has been opened");

  FffBlock block;
  block.creator = kCreator;
  block.format_version = 100;
  block.big_endian_header = false;
  block.records.push_back(
      make(fff_type::camera_info, 0, kCameraInfoVersion, camera_record(data, encoding.frame_rate)));
  // back() is the camera record only until the next push_back, so the stamp has to come right
  // here.
  put_frame_number(block.records.back().bytes, frame_number);

  const measure::Collection& measurements = image.measurements;
  const bool new_shapes = measurements.loaded && measurements.modified;
  for (const FffRecord& record : data.fff().records) {
    if (record.type == fff_type::camera_info || record.type == fff_type::raw_data) continue;
    // The stored shapes are left out only when a new record replaces them below; otherwise they
    // are copied untouched.
    if (record.type == fff_type::measurement_info && new_shapes) continue;
    block.records.push_back(record);
  }
  if (new_shapes) {
    block.records.push_back(make(fff_type::measurement_info, 1, kMeasurementVersion,
                                 records::encode_measurement_record(measure::to_tools(measurements))));
  }
  block.records.push_back(make(fff_type::raw_data, encoding.jpegls ? kRawJpegLs : kRawLittleEndian,
                               kRawDataVersion, raw_record(data, encoding)));
  put_frame_number(block.records.back().bytes, frame_number);

  // Copied records still carry the ids of their source block, so all are renumbered from 1. Five
  // records get ids 1 to 5, five directory slots and 6 as the next id.
  uint32_t id = 0;
  for (FffRecord& record : block.records) record.index_id = ++id;
  block.next_index_id = id + 1;
  block.directory_slots = id;
  return write_fff_block(block);
}

}  // namespace quarn
