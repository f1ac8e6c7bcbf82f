/*
 * Feeds firmware_from_embedded_jpeg byte images built in layers: exif_photo turns IFD0 entries
 * into a photo, fff_with_photo puts it in an FFF block, and flir_jpeg puts that block in a JPEG.
 * Each test varies or damages one layer and expects either the exact text of the software tag or
 * std::nullopt. No sample file is needed, and the tests share only the constant kSoftware.
 */
#include "flir_sdk/firmware_exif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "embedded_photo_fixture.h"

namespace flir_sdk {
namespace {

using testing::exif_photo;
using testing::ExifEntry;
using testing::fff_with_photo;
using testing::flir_jpeg;

// Tag 0x131 is Software and type 2 is ASCII. The explicit length 11 is ten characters plus the
// NUL, which a TIFF ASCII value counts.
const ExifEntry kSoftware{0x131, 2, std::string("T640 1.2.3\0", 11)};

// A radiometric JPEG whose embedded photo has these IFD0 entries.
std::vector<uint8_t> file_with(const std::vector<ExifEntry>& entries, bool little = true) {
  return flir_jpeg(fff_with_photo(exif_photo(little, entries)), 100);
}

TEST(FirmwareExif, FoundInEveryByteOrderAndContainer) {
  EXPECT_EQ(firmware_from_embedded_jpeg(file_with({kSoftware}, true)), "T640 1.2.3");
  EXPECT_EQ(firmware_from_embedded_jpeg(file_with({kSoftware}, false)), "T640 1.2.3");
  // A little-endian FFF block, and an FFF file on its own.
  EXPECT_EQ(firmware_from_embedded_jpeg(flir_jpeg(fff_with_photo(exif_photo(true, {kSoftware}), false))),
            "T640 1.2.3");
  EXPECT_EQ(firmware_from_embedded_jpeg(fff_with_photo(exif_photo(false, {kSoftware}))), "T640 1.2.3");
}

TEST(FirmwareExif, ShortValueIsReadFromTheEntryItself) {
  // Four bytes with the NUL just fit the entry's own value field, so TIFF stores them there in
  // place of an offset.
  EXPECT_EQ(firmware_from_embedded_jpeg(file_with({{0x131, 2, std::string("1.2\0", 4)}})), "1.2");
}

TEST(FirmwareExif, OnlyANonPlaceholderAsciiSoftwareTagCounts) {
  const ExifEntry common{0x131, 2, std::string("Common_dll 9\0", 13)};
  // The placeholder must be passed over, not end the search: the entry after it still counts.
  EXPECT_EQ(firmware_from_embedded_jpeg(file_with({common, kSoftware})), "T640 1.2.3");
  EXPECT_EQ(firmware_from_embedded_jpeg(file_with({common})), std::nullopt);
  const ExifEntry not_ascii{0x131, 7, "abcdefgh"};
  const ExifEntry other_tag{0x110, 2, std::string("Camera\0", 7)};
  EXPECT_EQ(firmware_from_embedded_jpeg(file_with({other_tag, not_ascii}, false)), std::nullopt);
}

TEST(FirmwareExif, OnlyTheFirstThirtyEntriesAreSearched) {
  std::vector<ExifEntry> entries(40, ExifEntry{0x100, 3, "ab"});
  entries[35] = kSoftware;
  EXPECT_EQ(firmware_from_embedded_jpeg(file_with(entries)), std::nullopt);
  // Index 29 is the thirtieth entry, the last one searched; index 35 above lay beyond the limit.
  entries[29] = kSoftware;
  EXPECT_EQ(firmware_from_embedded_jpeg(file_with(entries)), "T640 1.2.3");
}

TEST(FirmwareExif, NonAsciiBytesBecomeReplacementCharacters) {
  // 0xE9 alone is neither ASCII nor valid UTF-8, so U+FFFD (EF BF BD) takes its place.
  const ExifEntry accented{0x131, 2, std::string("v\xE9 2.0\0", 7)};
  EXPECT_EQ(firmware_from_embedded_jpeg(file_with({accented})), "v\xEF\xBF\xBD 2.0");
}

TEST(FirmwareExif, OnlyThePhotoRecordIsRead) {
  const std::vector<uint8_t> photo = exif_photo(true, {kSoftware});
  // The same photo outside the FFF block, or in a record of another type.
  std::vector<uint8_t> loose = flir_jpeg(fff_with_photo({}));
  loose.resize(20000, 0);
  loose.insert(loose.end(), photo.begin(), photo.end());
  EXPECT_EQ(firmware_from_embedded_jpeg(loose), std::nullopt);
  EXPECT_EQ(firmware_from_embedded_jpeg(flir_jpeg(fff_with_photo(photo, true, 0x22))), std::nullopt);
  // A photo that is no JPEG (the cameras also store PNG), and no FFF data at all.
  std::vector<uint8_t> png = photo;
  // Only the first signature byte changes; the Exif data behind it stays intact and must still be
  // ignored.
  png[0] = 0x89;
  EXPECT_EQ(firmware_from_embedded_jpeg(flir_jpeg(fff_with_photo(png))), std::nullopt);
  EXPECT_EQ(firmware_from_embedded_jpeg(photo), std::nullopt);
  EXPECT_EQ(firmware_from_embedded_jpeg({}), std::nullopt);
}

TEST(FirmwareExif, TruncatedOrHostileDataNeverReadsPastTheEnd) {
  const std::vector<uint8_t> block = fff_with_photo(exif_photo(true, {kSoftware}));
  // Results are dropped because a late cut may still leave the text whole; what matters is that
  // each call returns.
  for (size_t cut = 0; cut < block.size(); cut += 3) {
    (void)firmware_from_embedded_jpeg(std::vector<uint8_t>(block.begin(), block.begin() + cut));
  }
  // IFD0 far away, and a value offset far away.
  const uint8_t tiff_header[] = {'I', 'I', 42, 0};
  const size_t tiff = static_cast<size_t>(
      std::search(block.begin(), block.end(), std::begin(tiff_header), std::end(tiff_header)) -
      block.begin());
  ASSERT_LT(tiff, block.size());
  std::vector<uint8_t> far_directory = block;
  // Bytes 4 to 7 of the TIFF header hold the offset of IFD0.
  for (int k = 4; k < 8; ++k) far_directory[tiff + k] = 0xFF;
  EXPECT_EQ(firmware_from_embedded_jpeg(far_directory), std::nullopt);
  std::vector<uint8_t> far_value = block;
  // With IFD0 at 8, its count takes bytes 8 and 9 and the first entry starts at 10: tag 10, type
  // 12, count 14, value offset 18 to 21.
  for (int k = 18; k < 22; ++k) far_value[tiff + k] = 0xFF;
  EXPECT_EQ(firmware_from_embedded_jpeg(far_value), std::nullopt);
}

}  // namespace
}  // namespace flir_sdk
