// Synthetic recordings for the sequence tests: frames of any size, byte
// order and raw encoding, with a capture time, written into a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "fff_fixture.h"

namespace quarn::test {

// Describes one synthetic frame. Block header and records have separate byte orders because a file
// may mix them. Tests fill this struct by position, so a new field belongs at the end; one
// inserted earlier would shift their values.
struct FrameSpec {
  ByteOrder header = ByteOrder::little;
  ByteOrder records = ByteOrder::little;
  RawEncoding encoding = RawEncoding::uncompressed;
  int width = 4;
  int height = 3;
  uint16_t base = 18000;  // counts are base + pixel index
  uint32_t seconds = 0;   // capture time, 0 = none
  // Added to the seconds: 1000 with 500 here means a capture time of 1000.5 s.
  uint16_t milliseconds = 0;
  // Frames per second as the camera states it, 0 = none.
  uint16_t frame_rate = 0;
};

// Gives every pixel its own value so that swapped or shifted pixels show up. A 4 x 3 frame from
// base 18000 runs from 18000 to 18011; sums above 65535 wrap around.
inline std::vector<uint16_t> frame_counts(const FrameSpec& spec) {
  std::vector<uint16_t> counts(static_cast<size_t>(spec.width) * spec.height);
  for (size_t i = 0; i < counts.size(); ++i) counts[i] = static_cast<uint16_t>(spec.base + i);
  return counts;
}

// Overwrites width bytes in place and never grows the vector, so offset + width must lie within
// it. For 0x1234 in two bytes, little endian shifts by 0 then 8 and stores 34 12; big endian
// stores 12 34.
inline void put_at(std::vector<uint8_t>& bytes, size_t offset, ByteOrder order, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    const int shift = order == ByteOrder::little ? 8 * i : 8 * (width - 1 - i);
    bytes[offset + i] = static_cast<uint8_t>(value >> shift);
  }
}

// Builds a standard camera record first and then patches time and rate into it. The patches must
// use the record's byte order, not the header's, or they would be read back swapped.
inline std::vector<uint8_t> sequence_frame(const FrameSpec& spec) {
  CameraFixture camera;
  camera.order = spec.records;
  camera.width = spec.width;
  camera.height = spec.height;
  auto info = camera_info_record(camera);
  put_at(info, 0x384, spec.records, spec.seconds, 4);
  put_at(info, 0x388, spec.records, spec.milliseconds, 4);
  put_at(info, 0x464, spec.records, spec.frame_rate, 2);
  return fff_block(
      spec.header,
      {{0x20, 0, info},
       {0x01, 2, raw_record(spec.encoding, spec.records, spec.width, spec.height, frame_counts(spec))}},
      2);
}

// Frames follow each other directly, with no separator or index between them.
inline std::vector<uint8_t> concatenated(const std::vector<std::vector<uint8_t>>& frames) {
  std::vector<uint8_t> file;
  for (const auto& frame : frames) file.insert(file.end(), frame.begin(), frame.end());
  return file;
}

// Empties the folder before use, so leftovers of an earlier run cannot affect a test. Asking twice
// for the same name deletes the first caller's files.
inline std::filesystem::path sequence_scratch(const std::string& name) {
  const char* tmp = std::getenv("QUARN_TEST_TMP");
  const auto dir = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) /
                   ("sequence_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Replaces an existing file. The stream closes on return, so a caller can nest this call inside an
// open and find all bytes in place.
inline std::filesystem::path write_scratch_file(const std::filesystem::path& path,
                                                const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

struct PlayerDeleter {
  void operator()(ACS_ThermalSequencePlayer* player) const noexcept {
    ACS_ThermalSequencePlayer_free(player);
  }
};
using PlayerPtr = std::unique_ptr<ACS_ThermalSequencePlayer, PlayerDeleter>;

// Gives an empty pointer when the file is refused; the reason stays in the last error, which
// callers read next.
inline PlayerPtr open_player(const std::filesystem::path& path) {
  return PlayerPtr(ACS_ThermalSequencePlayer_alloc(path.c_str()));
}

// Passing no rectangle reads the full image. The buffer size is in bytes, two for each count.
inline std::vector<uint16_t> raw_of(const ACS_ThermalImage* image) {
  std::vector<uint16_t> counts(static_cast<size_t>(ACS_ThermalImage_getWidth(image)) *
                               ACS_ThermalImage_getHeight(image));
  ACS_ThermalImage_getRawValues(image, counts.data(), counts.size() * 2, nullptr);
  return counts;
}

}  // namespace quarn::test
