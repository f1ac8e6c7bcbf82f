// The one "is this a thermal file?" rule (rules/thermal_file.h), on files
// built here, through both of its doors: bytes already read (the engine) and
// a path (the command line's folder walk, the viewer's folder stepping).
#include "rules/thermal_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/thermal_file_fixtures.h"

namespace quarn::test {
namespace {

namespace fs = std::filesystem;
using rules::ThermalContent;
using rules::ThermalFileTest;

// The folder is emptied on every call, so nothing from an earlier run is left in it. Callers need
// different names, or tests running at the same time would delete each other's files.
fs::path scratch(const std::string& name) {
  const char* tmp = std::getenv("QUARN_TEST_TMP");
  const fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / ("thermal_file_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A JPEG whose FLIR segment comes after `padding` APP2 segments of 64 KiB.
Bytes jpeg_with_flir_after_padding(int padding) {
  const Bytes radiometric = jpeg(true);
  Bytes out(radiometric.begin(), radiometric.begin() + 2);
  // Each segment takes 65535 bytes: marker 2, length 2, content 65531. The FLIR segment, at offset
  // 88 without padding, moves to 88 + 3 * 65535 = 196693 with three of them and to 327763 with
  // five. The table in cases() expects the first to be found and the second not, so the search
  // limit has to lie between.
  for (int i = 0; i < padding; ++i) append_segment(out, 0xE2, Bytes(65533 - 2, 0));
  out.insert(out.end(), radiometric.begin() + 2, radiometric.end());
  return out;
}

// FLIR's APP1 after SOS: not where any reader looks.
Bytes jpeg_with_flir_after_image_data() {
  Bytes out = jpeg(false);
  // The new segment has to stand between the image data and EOI, so EOI is cut off here and put
  // back below.
  out.resize(out.size() - 2);  // before EOI
  append_segment(out, 0xE1, text_bytes(std::string_view("FLIR\0\1\0\0FFF\0", 12)));
  append(out, {0xFF, 0xD9});
  return out;
}

// Fill bytes (0xFF) may stand before any marker.
Bytes jpeg_with_fill_bytes_before_flir() {
  const Bytes radiometric = jpeg(true);
  const size_t flir_at = flir_segment_offset();
  Bytes out(radiometric.begin(), radiometric.begin() + static_cast<std::ptrdiff_t>(flir_at));
  // Together with the segment's own FF this makes 21 of them before E1. A walk that took the byte
  // after the first FF as the marker would read FF and lose its place.
  out.insert(out.end(), 20, 0xFF);
  out.insert(out.end(), radiometric.begin() + static_cast<std::ptrdiff_t>(flir_at), radiometric.end());
  return out;
}

struct Case {
  // Names the file on disk and labels a failure; its extension has no say in the expected answer.
  std::string file_name;
  Bytes bytes;
  ThermalContent expected;
};

std::vector<Case> cases() {
  const Bytes radiometric = jpeg(true);
  // Skips FF E1 and the two length bytes: 88 + 4 = 92. Cutting at 92 + 3 leaves "FLI", which is
  // not enough, while 92 + 8 leaves the complete eight-byte FLIR header with nothing of the FFF
  // block after it, which already counts as thermal.
  const size_t flir_magic_at = flir_segment_offset() + 4;
  return {
      {"radiometric.jpg", radiometric, ThermalContent::radiometric_jpeg},
      {"radiometric_after_large_exif.jpg", jpeg(true, 60000), ThermalContent::radiometric_jpeg},
      {"plain_photo.jpg", jpeg(false), ThermalContent::other},
      {"still.fff", fff_block(), ThermalContent::fff},
      {"recording.seq", recording(3), ThermalContent::fff},
      {"recording.csq", recording(2), ThermalContent::fff},
      {"renamed_png.jpg", png(), ThermalContent::other},
      {"empty.jpg", {}, ThermalContent::other},
      {"short_fff_magic.fff", text_bytes("FFF"), ThermalContent::other},
      {"old_agema.fff", text_bytes(std::string_view("AFF\0", 4)), ThermalContent::other},
      {"soi_only.jpg", {0xFF, 0xD8, 0xFF}, ThermalContent::other},
      {"cut_in_flir_magic.jpg", first_bytes(radiometric, flir_magic_at + 3), ThermalContent::other},
      // Cut after its first FLIR bytes: thermal, and damaged for the reader.
      {"cut_after_flir_magic.jpg", first_bytes(radiometric, flir_magic_at + 8),
       ThermalContent::radiometric_jpeg},
      {"fill_bytes.jpg", jpeg_with_fill_bytes_before_flir(), ThermalContent::radiometric_jpeg},
      {"flir_after_image_data.jpg", jpeg_with_flir_after_image_data(), ThermalContent::other},
      {"flir_within_search.jpg", jpeg_with_flir_after_padding(3), ThermalContent::radiometric_jpeg},
      {"flir_beyond_search.jpg", jpeg_with_flir_after_padding(5), ThermalContent::other},
  };
}

TEST(ThermalFile, ContentDecidesForBytesAndFilesAlike) {
  const fs::path dir = scratch("cases");
  for (const Case& c : cases()) {
    EXPECT_EQ(rules::thermal_content(ByteView(c.bytes)), c.expected) << c.file_name;
    write_bytes(dir / c.file_name, c.bytes);
    // The path form gives a coarser answer: fff and radiometric_jpeg both become thermal.
    const ThermalFileTest expected_test =
        c.expected == ThermalContent::other ? ThermalFileTest::other : ThermalFileTest::thermal;
    EXPECT_EQ(rules::test_thermal_file(dir / c.file_name), expected_test) << c.file_name;
  }
}

TEST(ThermalFile, OnlyRegularFilesAreRead) {
  const fs::path dir = scratch("kinds");
  fs::create_directory(dir / "folder.fff");
  // Opening a FIFO for reading blocks until a writer comes, so the file's kind has to be checked
  // before any open.
  ASSERT_EQ(::mkfifo((dir / "pipe.fff").c_str(), 0600), 0);  // never opened: no hang
  write_bytes(dir / "still.fff", fff_block());
  fs::create_symlink(dir / "still.fff", dir / "link.jpg");
  EXPECT_EQ(rules::test_thermal_file(dir / "folder.fff"), ThermalFileTest::other);
  EXPECT_EQ(rules::test_thermal_file(dir / "pipe.fff"), ThermalFileTest::other);
  // A missing path is answered with other, not with an exception.
  EXPECT_EQ(rules::test_thermal_file(dir / "missing.fff"), ThermalFileTest::other);
  // The link is followed to a regular file, and the FFF content counts although the name says
  // .jpg.
  EXPECT_EQ(rules::test_thermal_file(dir / "link.jpg"), ThermalFileTest::thermal);
}

TEST(ThermalFile, RealSamplesAreThermal) {
  const char* samples = std::getenv("QUARN_SAMPLES_DIR");
  if (!samples || !fs::is_directory(samples))
    GTEST_SKIP() << "samples folder missing: QUARN_SAMPLES_DIR is not set or not a folder";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(samples)) {
    const std::string extension = entry.path().extension().string();
    // Notes and JSON companions lie beside the samples; whatever other regular file is in the
    // folder has to be thermal.
    if (extension == ".json" || extension == ".md" || !entry.is_regular_file()) continue;
    EXPECT_EQ(rules::test_thermal_file(entry.path()), ThermalFileTest::thermal) << entry.path();
    ++seen;
  }
  // An empty folder would otherwise pass without testing a single file.
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace quarn::test
