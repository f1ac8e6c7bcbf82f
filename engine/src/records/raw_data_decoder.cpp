/*
 * Turns a raw-data record into an image of 16-bit counts. It settles the byte order, reads and
 * bounds the geometry, then recognises the payload by its content and hands it to the PNG, JPEG-LS
 * or uncompressed path. Compressed payloads must first agree with the camera's stated size. PNG
 * samples need one more decision, since their byte order is not certain: histograms of both
 * readings are compared with the camera's raw range and display level.
 */
#include "records/raw_data_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/engine_error.h"
#include "records/jpegls_decompressor.h"
#include "records/png_decompressor.h"
#include "records/record_order.h"

namespace quarn {

namespace {

constexpr uint64_t kGeometrySize = 0x20;

// Exchanges the two bytes, 0x1234 becoming 0x3412; the cast drops the bits that the shift moves
// above 16.
uint16_t swapped(uint16_t value) noexcept {
  return static_cast<uint16_t>((value >> 8) | (value << 8));
}

// Counts per value for one reading of the samples.
std::vector<uint32_t> histogram_of(const std::vector<uint16_t>& samples, bool swap) {
  // One bin for each 16-bit value, so any sample is a valid index.
  std::vector<uint32_t> histogram(65536, 0);
  for (uint16_t value : samples) ++histogram[swap ? swapped(value) : value];
  return histogram;
}

size_t count_inside(const std::vector<uint32_t>& histogram, uint16_t low, uint16_t high) {
  size_t count = 0;
  // Both ends count as inside. The 32-bit loop variable matters when `high` is 65535: a 16-bit one
  // would wrap to 0 and never finish.
  for (uint32_t value = low; value <= high; ++value) count += histogram[value];
  return count;
}

uint32_t median_of(const std::vector<uint32_t>& histogram, size_t total) {
  size_t seen = 0;
  for (uint32_t value = 0; value < histogram.size(); ++value) {
    seen += histogram[value];
    // Gives the lower median: for 10, 20, 30 and 40 the running count reaches 2 at 20, and 2 * 2
    // >= 4 returns 20. `total` must be the number of samples in the histogram.
    if (2 * seen >= total) return value;
  }
  return 0;
}

// JPEG-LS streams can begin with these bytes too, so this test means lossy JPEG only after
// looks_like_jpegls has said no.
bool is_jpeg(ByteView payload) noexcept {
  static constexpr uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};
  return payload.starts_with(kJpegStart);
}

void decode_uncompressed(ByteView payload, int width, int height, std::vector<uint16_t>& counts) {
  const uint64_t needed = checked_byte_count(checked_byte_count(width, height), 2);
  if (payload.size() != needed) {
    throw EngineError(ErrorCode::corrupt, "raw data record holds " + std::to_string(payload.size()) +
                                              " bytes of counts, but " + std::to_string(width) + "x" +
                                              std::to_string(height) + " 16-bit counts need " +
                                              std::to_string(needed));
  }
  counts.resize(static_cast<size_t>(width) * height);
  payload.u16_array_at(0, counts);
}

// A compressed payload's size says nothing about the image's, so before a
// decoder allocates for it the geometry must agree with the camera's own.
void require_camera_geometry(const RawImage& image, const CameraInfo& camera, const char* encoding) {
  if (camera.width <= 0 || camera.height <= 0) return;  // the camera record states none
  if (image.width == camera.width && image.height == camera.height) return;
  throw EngineError(ErrorCode::corrupt, std::string("raw data record declares ") + encoding + " counts of " +
                                            std::to_string(image.width) + "x" + std::to_string(image.height) +
                                            " pixels, but the camera information says " +
                                            std::to_string(camera.width) + "x" +
                                            std::to_string(camera.height));
}

}  // namespace

bool png_samples_need_swap(const std::vector<uint16_t>& as_stored, const CameraInfo& camera) {
  if (as_stored.empty()) return true;
  const auto plain = histogram_of(as_stored, false);
  // The swapped reading needs a histogram of its own, because swapping bytes changes the order of
  // the values and so moves the median to another sample.
  const auto swap = histogram_of(as_stored, true);
  if (camera.raw_value_range_min < camera.raw_value_range_max) {
    const size_t plain_inside = count_inside(plain, camera.raw_value_range_min, camera.raw_value_range_max);
    const size_t swap_inside = count_inside(swap, camera.raw_value_range_min, camera.raw_value_range_max);
    // A clear majority difference decides; noise-level differences do not.
    const size_t margin = as_stored.size() / 100;
    // The margin is one percent of the samples: for 640x480 it is 3072, so a reading wins only
    // with at least 3073 more samples in range. Closer results fall through to the median test.
    if (swap_inside > plain_inside + margin) return true;
    if (plain_inside > swap_inside + margin) return false;
  }
  // A level of 0 is taken as not stated and skips this test.
  if (camera.display_level != 0) {
    const long level = camera.display_level;
    const long plain_distance = std::labs(static_cast<long>(median_of(plain, as_stored.size())) - level);
    const long swap_distance = std::labs(static_cast<long>(median_of(swap, as_stored.size())) - level);
    // With a level of 13000, medians of 51250 as stored and 13000 swapped lie 38250 and 0 away, so
    // the samples are swapped. Equal distances leave it to the default below.
    if (plain_distance != swap_distance) return swap_distance < plain_distance;
  }
  return true;
}

RawImage decode_raw_data(const FffRecord& record, const CameraInfo& camera) {
  RawImage image;
  decode_raw_data_into(record, camera, image);
  return image;
}

void decode_raw_data_into(const FffRecord& record, const CameraInfo& camera, RawImage& image) {
  const ByteView bytes = with_marker_order(ByteView(record.bytes));
  if (bytes.size() < kGeometrySize) {
    throw EngineError(ErrorCode::corrupt,
                      "raw data record too short (" + std::to_string(bytes.size()) + " bytes)");
  }
  image.width = bytes.u16_at(0x02);
  image.height = bytes.u16_at(0x04);
  // The sides are 16-bit fields and could say 65535; bounding them here comes before any size is
  // multiplied out or memory taken for the counts.
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxRawSide || image.height > kMaxRawSide) {
    throw EngineError(ErrorCode::corrupt, "raw data record declares an image of " +
                                              std::to_string(image.width) + "x" +
                                              std::to_string(image.height) + " pixels");
  }
  const ByteView payload = bytes.sub_view_from(kGeometrySize);
  // The order of the tests matters: signatures go first, so a compressed payload that happens to
  // have the uncompressed size is still decompressed, and JPEG-LS is tried before the plain JPEG
  // test, which would match it as well.
  if (looks_like_png(payload)) {
    require_camera_geometry(image, camera, "PNG");
    image.counts = decode_png_gray16(payload, image.width, image.height);
    if (png_samples_need_swap(image.counts, camera)) {
      for (uint16_t& value : image.counts) value = swapped(value);
    }
  } else if (looks_like_jpegls(payload)) {
    require_camera_geometry(image, camera, "JPEG-LS");
    // These counts arrive in native order, so unlike PNG samples they need no swap decision.
    decode_jpegls_gray16_into(payload, image.width, image.height, image.counts);
  } else if (is_jpeg(payload)) {
    throw EngineError(ErrorCode::unsupported, "unsupported raw data encoding (lossy JPEG)");
  } else if (payload.size() == checked_byte_count(checked_byte_count(image.width, image.height), 2)) {
    // Uncompressed data has no signature; its exact size, such as 614400 bytes for 640x480, is the
    // only thing that identifies it.
    decode_uncompressed(payload, image.width, image.height, image.counts);
  } else {
    throw EngineError(ErrorCode::unsupported,
                      "unsupported raw data encoding: " + std::to_string(payload.size()) +
                          " bytes that are neither PNG, JPEG-LS nor " + std::to_string(image.width) + "x" +
                          std::to_string(image.height) + " uncompressed 16-bit counts");
  }
}

}  // namespace quarn
