// Synthetic files for the tool's tests: frames of the engine fixtures' camera
// laid one after another into recordings, written where a test wants them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/fff_fixture.h"

namespace quarn_tool_test {

inline void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A little-endian frame of the fixture camera, with `extra` records after its
// camera information and counts, and its total length stated (as cameras
// write it, so a damaged frame can be stepped over).
inline std::vector<uint8_t> recording_frame(const std::vector<quarn::test::FixtureRecord>& extra = {}) {
  using namespace quarn::test;
  CameraFixture camera;
  camera.order = quarn::ByteOrder::little;
  std::vector<FixtureRecord> records = {
      {0x20, 0, camera_info_record(camera)},
      {0x01, 2, raw_record(RawEncoding::uncompressed, quarn::ByteOrder::little, 4, 3, fixture_counts())}};
  records.insert(records.end(), extra.begin(), extra.end());
  auto frame = fff_block(quarn::ByteOrder::little, records, static_cast<uint32_t>(records.size()));
  const auto length = static_cast<uint32_t>(frame.size());
  for (int i = 0; i < 4; ++i) frame[0x34 + i] = static_cast<uint8_t>(length >> (8 * i));
  return frame;
}

}  // namespace quarn_tool_test
