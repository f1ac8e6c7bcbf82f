// Isotherms kept by saving: the record codec (also on damaged bytes), JPEG
// and FFF saved and reopened with the same isotherms, and a common metadata
// tool still reading such files.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/isotherm_codes.h"
#include "atlas_c_sdk.h"
#include "engine_sample_support.h"
#include "isotherm/isotherm_record.h"

namespace fs = std::filesystem;
using namespace quarn::test;

namespace {

// Empties and recreates the directory, so a file left by an earlier run cannot be reopened in
// place of a fresh one. A second call with the same name deletes what the first one's test wrote,
// so each test passes its own name ("save" becomes isotherm_save).
fs::path temp_dir(const std::string& name) {
  const char* dir = std::getenv("QUARN_TEST_TMP");
  const fs::path path = (dir ? fs::path(dir) : fs::temp_directory_path()) / ("isotherm_" + name);
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

ACS_ThermalValue celsius(double value) {
  return ACS_ThermalValue{value, ACS_CELSIUS, 1};
}

ACS_Isotherm_FillMode blended(ACS_Rgb color, int32_t blending) {
  ACS_Isotherm_FillMode mode{};
  mode.type = ACS_FILLMODE_BLENDED_COLOR;
  mode.value.color.blendingMode = blending;
  mode.value.color.color = ACS_Ycbcr_fromRgb(color);
  return mode;
}

// Entry i has luminance i and the neutral chroma 128, so it is grey level i. A palette fill holds
// just a pointer to these entries, so callers keep the vector in scope while the fill is in use.
std::vector<ACS_Ycbcr> grey_table() {
  std::vector<ACS_Ycbcr> table(256);
  for (int i = 0; i < 256; ++i) table[i] = ACS_Ycbcr{static_cast<uint8_t>(i), 128, 128};
  return table;
}

// One isotherm of every type, each with another fill; the interval's ends
// reversed on purpose (kept as given).
void add_one_of_each(ACS_Isotherms* isotherms, const std::vector<ACS_Ycbcr>& table) {
  std::array<ACS_Isotherm_Type, 5> types{};
  types[0].type = ACS_ISOTHERM_ABOVE;
  types[0].value.above.cutoff = celsius(30.5);
  types[1].type = ACS_ISOTHERM_BELOW;
  types[1].value.below.cutoff = celsius(-4.25);
  types[2].type = ACS_ISOTHERM_INTERVAL;
  types[2].value.interval.min = celsius(28.0);
  types[2].value.interval.max = celsius(21.0);
  types[3].type = ACS_ISOTHERM_HUMIDITY;
  types[3].value.humidity.airHumidity = 55.5f;
  types[3].value.humidity.airHumidityAlarmLevel = 85.0f;
  types[3].value.humidity.atmosphericTemperature = celsius(21.0);
  types[4].type = ACS_ISOTHERM_INSULATION;
  types[4].value.insulation.indoorAirTemperature = celsius(20.0);
  types[4].value.insulation.outdoorAirTemperature = celsius(-5.0);
  types[4].value.insulation.insulationFactor = 70.0f;
  ACS_Isotherm_FillMode palette{};
  palette.type = ACS_FILLMODE_PALETTE;
  // No length goes with the pointer: the table must hold 256 entries, the number seen() reads
  // back.
  palette.value.palette.colors = table.data();
  // fills[i] belongs to types[i], so the palette goes to the insulation isotherm, the last one
  // added.
  const std::array<ACS_Isotherm_FillMode, 5> fills = {
      blended({191, 0, 0}, ACS_BLENDING_SOLID), blended({0, 0, 191}, ACS_BLENDING_TRANSPARENT),
      blended({0, 191, 0}, ACS_BLENDING_FOLLOW_Y), blended({0, 191, 191}, ACS_BLENDING_LINKED_Y), palette};
  // The order of adding gives the ids 1 to 5. A failed ASSERT leaves this helper but not the test
  // that called it.
  for (size_t i = 0; i < types.size(); ++i)
    ASSERT_NE(ACS_Isotherms_add(isotherms, &types[i], &fills[i]), nullptr);
}

// A copy of what one isotherm reports, independent of the image and the list it came from, so
// isotherms of two images can be compared after either is closed.
struct Seen {
  size_t id;
  ACS_Isotherm_Type type;
  ACS_Isotherm_FillMode fill;
  std::vector<ACS_Ycbcr> palette;
};

std::vector<Seen> seen(ACS_ThermalImage* image) {
  std::vector<Seen> out;
  ACS_ListIsotherm* list = ACS_Isotherms_getAll(ACS_ThermalImage_getIsotherms(image));
  for (size_t i = 0; i < ACS_ListIsotherm_size(list); ++i) {
    ACS_Isotherm* item = ACS_ListIsotherm_item(list, i);
    Seen s{ACS_Isotherm_getId(item), ACS_Isotherm_getType(item), ACS_Isotherm_getFillMode(item), {}};
    // The palette is compared by content. Its address differs from image to image, so the colours
    // are copied out and the pointer is set to null; otherwise the bytewise comparison of the
    // fills in expect_same would fail on equal palettes.
    if (s.fill.type == ACS_FILLMODE_PALETTE) {
      const auto* colors = static_cast<const ACS_Ycbcr*>(s.fill.value.palette.colors);
      s.palette.assign(colors, colors + 256);
      s.fill.value.palette.colors = nullptr;
    }
    out.push_back(s);
  }
  ACS_ListIsotherm_free(list);
  return out;
}

// Compares position by position, so the order must survive as well as the values. memcmp covers
// the whole type record, including derived temperatures such as the dew point, which must
// therefore come back bit for bit and not just nearly equal.
void expect_same(const std::vector<Seen>& a, const std::vector<Seen>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("isotherm " + std::to_string(i));
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(std::memcmp(&a[i].type, &b[i].type, sizeof(ACS_Isotherm_Type)), 0);
    EXPECT_EQ(std::memcmp(&a[i].fill, &b[i].fill, sizeof(ACS_Isotherm_FillMode)), 0);
    // Must stop here on a difference: the memcmp below takes its length from a's palette and would
    // read past a shorter one in b.
    ASSERT_EQ(a[i].palette.size(), b[i].palette.size());
    // memcmp may not be given the null data() of an empty palette.
    if (!a[i].palette.empty()) {
      EXPECT_EQ(
          std::memcmp(a[i].palette.data(), b[i].palette.data(), a[i].palette.size() * sizeof(ACS_Ycbcr)), 0);
    }
  }
}

// The error is read from the last error code. As ASSERT leaves just this helper, a caller goes on
// after a failed save and then meets the failure again when it opens the file.
void save(ACS_ThermalImage* image, const fs::path& path, int32_t format) {
  ACS_ThermalImage_saveAs(image, path.c_str(), format);
  ASSERT_EQ(ACS_getLastErrorCode(), 0) << ACS_getLastErrorMessage();
}

TEST(IsothermSave, JpegAndFffReopenWithTheSameIsotherms) {
  const fs::path dir = temp_dir("save");
  ImagePtr image(ACS_ThermalImage_create(16, 12));
  const auto table = grey_table();
  add_one_of_each(ACS_ThermalImage_getIsotherms(image.get()), table);
  // The gap at id 2 makes renumbering visible: a loader that counted from 1 would give 1, 2, 3, 4.
  ACS_Isotherms_remove(ACS_ThermalImage_getIsotherms(image.get()), 2);  // ids 1, 3, 4, 5 remain
  const std::vector<Seen> before = seen(image.get());
  ASSERT_EQ(before.size(), 4u);
  // With id 2 gone, index 3 is the insulation isotherm, id 5, the one with the palette fill.
  ASSERT_EQ(before[3].palette.size(), 256u);

  for (auto [format, name] :
       {std::pair{ACS_FILE_FORMAT_JPEG, "a.jpg"}, std::pair{ACS_FILE_FORMAT_FFF, "a.fff"}}) {
    SCOPED_TRACE(name);
    save(image.get(), dir / name, format);
    ImagePtr reopened = open_file(dir / name);
    ASSERT_NE(reopened, nullptr) << ACS_getLastErrorMessage();
    expect_same(seen(reopened.get()), before);
    // A new isotherm after reopening gets an id none of the stored ones has.
    ACS_Isotherm_Type type{};
    type.type = ACS_ISOTHERM_ABOVE;
    const ACS_Isotherm_FillMode fill = blended({1, 2, 3}, ACS_BLENDING_SOLID);
    // 5 is the largest stored id, so the next one is 6. The free id 2 is not handed out again.
    EXPECT_EQ(
        ACS_Isotherm_getId(ACS_Isotherms_add(ACS_ThermalImage_getIsotherms(reopened.get()), &type, &fill)),
        6u);

    // Saving the reopened file unchanged keeps them; clearing them removes them.
    ImagePtr again = open_file(dir / name);
    // Saved from a second opening of the file, because `reopened` now holds a sixth isotherm and
    // would no longer match `before`.
    save(again.get(), dir / (std::string("kept_") + name), format);
    // The temporary image lives to the end of this statement, and seen() returns copies, so
    // nothing refers to the image after it is closed.
    expect_same(seen(open_file(dir / (std::string("kept_") + name)).get()), before);
    ACS_Isotherms_clear(ACS_ThermalImage_getIsotherms(again.get()));
    save(again.get(), dir / (std::string("cleared_") + name), format);
    ImagePtr cleared = open_file(dir / (std::string("cleared_") + name));
    EXPECT_EQ(ACS_Isotherms_size(ACS_ThermalImage_getIsotherms(cleared.get())), 0u);
  }
}

TEST(IsothermRecord, DamagedRecordsGiveWhatIsCompleteAndNeverReadOutside) {
  ImagePtr image(ACS_ThermalImage_create(4, 4));
  const auto table = grey_table();
  add_one_of_each(ACS_ThermalImage_getIsotherms(image.get()), table);
  // A reference into the image's own collection, so the image must outlive it.
  const auto& collection = *quarn::object_of(ACS_ThermalImage_getIsotherms(image.get()));
  const std::vector<uint8_t> record = quarn::isotherm::encode_isotherm_record(collection);
  EXPECT_EQ(quarn::isotherm::decode_isotherm_record(record).size(), 5u);

  // Cut anywhere: only whole entries come back (sizes 16 + 4 x 64 + 832).
  size_t previous = 0;
  // The whole record is 16 + 256 + 832 = 1104 bytes, and each length from 0 to 1104 is tried. A
  // longer cut may not give fewer entries than a shorter one.
  for (size_t size = 0; size <= record.size(); ++size) {
    const std::vector<uint8_t> cut(record.begin(), record.begin() + size);
    const size_t count = quarn::isotherm::decode_isotherm_record(cut).size();
    EXPECT_GE(count, previous);
    // An entry takes at least 64 bytes after the 16 of the header: 79 bytes allow (79 - 16) / 64 =
    // 0 entries, 80 bytes allow 1. For the long palette entry the bound is loose, and there the
    // final count of 5 decides.
    EXPECT_LE(count, size < 16 ? 0u : (size - 16) / 64);
    previous = count;
  }
  EXPECT_EQ(previous, 5u);

  auto damaged = record;
  // The count in the header may not be relied on alone: the decoder has to stop where the bytes
  // end and still return the five entries present.
  damaged[8] = damaged[9] = damaged[10] = damaged[11] = 0xFF;  // a count of 4 billion
  EXPECT_EQ(quarn::isotherm::decode_isotherm_record(damaged).size(), 5u);
  damaged = record;
  // Bytes 16 and 17 hold the first entry's size. With a size of 0 there is no way to step to the
  // next entry, so decoding has to end instead of staying at the same place.
  damaged[16] = damaged[17] = 0;  // the first entry claims 0 bytes
  EXPECT_TRUE(quarn::isotherm::decode_isotherm_record(damaged).empty());
  damaged = record;
  // The entry's size is intact, so the decoder can step over it and still find the four that
  // follow.
  damaged[16 + 2] = 9;  // an unknown type: that entry is left out
  EXPECT_EQ(quarn::isotherm::decode_isotherm_record(damaged).size(), 4u);
  damaged = record;
  damaged[4] = 2;  // another layout version
  EXPECT_TRUE(quarn::isotherm::decode_isotherm_record(damaged).empty());
  damaged = record;
  damaged[0] = 'X';
  EXPECT_TRUE(quarn::isotherm::decode_isotherm_record(damaged).empty());
}

TEST(IsothermSave, ExiftoolStillReadsFilesWithIsotherms) {
  QUARN_REQUIRE_SAMPLES();
  // The shell prints the tool's path if it finds one; empty output means it is not installed.
  if (run_command("command -v exiftool").empty())
    GTEST_SKIP() << "tool not installed: exiftool (libimage-exiftool-perl)";
  const fs::path dir = temp_dir("exiftool");
  const fs::path source = samples_dir() / "sc660_IR_2412.jpg";
  ImagePtr image = open_file(source);
  ASSERT_NE(image, nullptr);
  const auto table = grey_table();
  add_one_of_each(ACS_ThermalImage_getIsotherms(image.get()), table);
  // Taken from the source before anything is saved, as the reference both saved files must match
  // byte for byte.
  const std::string raw = run_command("exiftool -b -RawThermalImage '" + source.string() + "'");
  ASSERT_FALSE(raw.empty());
  for (const char* name : {"iso.jpg", "iso.fff"}) {
    SCOPED_TRACE(name);
    const fs::path saved = dir / name;
    save(image.get(), saved,
         std::string(name).ends_with(".fff") ? ACS_FILE_FORMAT_FFF : ACS_FILE_FORMAT_JPEG);
    // -s -s -s prints bare values and -n leaves them unformatted, so the output is one line per
    // tag found. Warning and Error are asked for too: either would add a line and break the
    // comparison. The emissivity is 0.95 as a 32-bit float, hence 0.949999988079071.
    const std::string tags =
        run_command("exiftool -s -s -s -n -Emissivity -PlanckR1 -Warning -Error '" + saved.string() + "'");
    EXPECT_EQ(tags, "0.949999988079071\n21106.76953125\n") << "no warning or error";
    // Compared inside EXPECT_TRUE so that a failure does not print the binary image data.
    EXPECT_TRUE(run_command("exiftool -b -RawThermalImage '" + saved.string() + "'") == raw);
  }
}

}  // namespace
