#include "flir_sdk/firmware_exif.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace flir_sdk {
namespace {

struct Entry {
  uint16_t tag;
  uint16_t type;
  std::string value;  // bytes incl. any NUL
};

// A file with an embedded JPEG at `jpeg_at` whose EXIF header sits `exif_gap`
// bytes after its start, holding a first directory with `entries`.
class ExifFile {
 public:
  ExifFile(size_t jpeg_at, size_t exif_gap, bool little, const std::vector<Entry>& entries)
      : little_(little) {
    bytes_.assign(jpeg_at, 0);
    append({0xFF, 0xD8, 0xFF, 0xE1});
    bytes_.resize(jpeg_at + exif_gap, 0);
    for (char c : std::string("Exif\0\0", 6)) bytes_.push_back(static_cast<uint8_t>(c));
    tiff_ = bytes_.size();
    append(little ? std::vector<uint8_t>{'I', 'I', 42, 0} : std::vector<uint8_t>{'M', 'M', 0, 42});
    put32(8);
    put16(static_cast<uint16_t>(entries.size()));
    const size_t data_start = 8 + 2 + 12 * entries.size() + 4;
    std::string data;
    for (const Entry& e : entries) {
      put16(e.tag);
      put16(e.type);
      put32(static_cast<uint32_t>(e.value.size()));
      if (e.value.size() <= 4) {
        std::string inline_value = e.value;
        inline_value.resize(4, '\0');
        for (char c : inline_value) bytes_.push_back(static_cast<uint8_t>(c));
      } else {
        put32(static_cast<uint32_t>(data_start + data.size()));
        data += e.value;
      }
    }
    put32(0);
    for (char c : data) bytes_.push_back(static_cast<uint8_t>(c));
    bytes_.resize(bytes_.size() + 200, 0);
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void append(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  void put16(uint16_t v) {
    append(little_ ? std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)}
                   : std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)});
  }
  void put32(uint32_t v) {
    if (little_) {
      put16(uint16_t(v));
      put16(uint16_t(v >> 16));
    } else {
      put16(uint16_t(v >> 16));
      put16(uint16_t(v));
    }
  }
  bool little_;
  size_t tiff_ = 0;
  std::vector<uint8_t> bytes_;
};

const Entry kSoftware{0x131, 2, std::string("T640 1.2.3\0", 11)};

TEST(FirmwareExif, BothByteOrdersGiveTheSameText) {
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(20000, 30, true, {kSoftware}).bytes()), "T640 1.2.3");
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(20000, 30, false, {kSoftware}).bytes()), "T640 1.2.3");
}

TEST(FirmwareExif, ShortValueIsReadFromTheEntryItself) {
  const Entry shortest{0x131, 2, std::string("1.2\0", 4)};
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(12000, 10, true, {shortest}).bytes()), "1.2");
}

TEST(FirmwareExif, CommonDllIsPassedOverForTheNextEntry) {
  const Entry common{0x131, 2, std::string("Common_dll 9\0", 13)};
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(12000, 10, true, {common, kSoftware}).bytes()),
            "T640 1.2.3");
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(12000, 10, true, {common}).bytes()), std::nullopt);
}

TEST(FirmwareExif, WrongTypeOrTagDoesNotCount) {
  const Entry not_ascii{0x131, 7, "abcdefgh"};
  const Entry other_tag{0x110, 2, "Camera\0"};
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(12000, 10, false, {other_tag, not_ascii}).bytes()),
            std::nullopt);
}

TEST(FirmwareExif, OnlyTheFirstThirtyEntriesAreSearched) {
  std::vector<Entry> entries(40, Entry{0x100, 3, "ab"});
  entries[35] = kSoftware;
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(12000, 10, true, entries).bytes()), std::nullopt);
  entries[29] = kSoftware;
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(12000, 10, true, entries).bytes()), "T640 1.2.3");
}

TEST(FirmwareExif, ExifTooFarFromTheJpegStartGivesNothingAndNoLaterJpegIsTried) {
  ExifFile far(20000, 600, true, {kSoftware});
  std::vector<uint8_t> bytes = far.bytes();
  const ExifFile second(0, 10, true, {kSoftware});
  bytes.insert(bytes.end(), second.bytes().begin(), second.bytes().end());
  EXPECT_EQ(firmware_from_embedded_jpeg(bytes), std::nullopt);
}

TEST(FirmwareExif, JpegMarkersBeforeOffset10000AreIgnoredAndShortFilesGiveNothing) {
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(100, 10, true, {kSoftware}).bytes()), std::nullopt);
  std::vector<uint8_t> small(10099, 0);
  EXPECT_EQ(firmware_from_embedded_jpeg(small), std::nullopt);
}

TEST(FirmwareExif, TruncatedOrHostileDirectoriesNeverReadPastTheEnd) {
  const std::vector<uint8_t> full = ExifFile(12000, 10, true, {kSoftware}).bytes();
  for (size_t cut = 12000; cut < full.size(); cut += 7) {
    const std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    (void)firmware_from_embedded_jpeg(part);
  }
  std::vector<uint8_t> hostile = full;
  const size_t tiff = 12000 + 10 + 6;
  hostile[tiff + 4] = hostile[tiff + 5] = hostile[tiff + 6] = hostile[tiff + 7] = 0xFF;  // directory far away
  EXPECT_EQ(firmware_from_embedded_jpeg(hostile), std::nullopt);
}

TEST(FirmwareExif, NonAsciiBytesBecomeReplacementCharacters) {
  const Entry accented{0x131, 2, std::string("v\xE9 2.0\0", 7)};
  EXPECT_EQ(firmware_from_embedded_jpeg(ExifFile(12000, 10, true, {accented}).bytes()), "v\xEF\xBF\xBD 2.0");
}

}  // namespace
}  // namespace flir_sdk
