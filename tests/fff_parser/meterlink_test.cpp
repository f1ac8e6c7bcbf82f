// Decoding MeterLink records into readings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fff_parser/meterlink_decoder.h"
#include "fff_test_files.h"

namespace fff_parser {

namespace {

using fff_test::Bytes;
using fff_test::MeterLinkReadingSpec;

// Checks that raw MeterLink bytes turn into the expected readings. Specs are written into a
// synthetic record, decode hands the whole buffer over as one record at offset 0, and decode_one
// also expects exactly one reading back. The tests cover units and names, device text, dropped
// readings, and records that are cut short or lie outside the block.
const std::string CELSIUS =
    "\xC2\xB0"
    "C";

std::vector<MeterLinkReading> decode(const Bytes& record) {
  return _parse_meterlink(record, 0, record.size());
}

MeterLinkReading decode_one(const MeterLinkReadingSpec& spec) {
  // 104 bytes is the smallest record that holds the first value in full. An empty result is
  // replaced by a default reading, so nothing is indexed past the end.
  const auto readings = decode(fff_test::meterlink_record(104, {spec}));
  EXPECT_EQ(readings.size(), 1u);
  return readings.empty() ? MeterLinkReading{} : readings[0];
}

struct ConversionCase {
  MeterLinkReadingSpec stored;
  MeterLinkReading expected;
};

TEST(MeterLinkTest, ConvertsUnitsAndNamesDescriptions) {
  // Unit 13 subtracts 273.15 except with description 11: a difference of 2.5 kelvin is also 2.5
  // degrees Celsius. Unit 36 multiplies by 1000, so 0.0085 becomes 8.5.
  const std::vector<ConversionCase> cases{
      {{13, 8, "MR77", 293.15}, {"Air Temperature", 20.0, CELSIUS, "MR77"}},
      {{13, 11, "MR77", 2.5}, {"Diff. Temperature", 2.5, CELSIUS, "MR77"}},
      {{13, 0, "MR77", 300.0}, {"Humidity", 300.0 - 273.15, CELSIUS, "MR77"}},
      {{13, 7, "", 283.15}, {"Dew Point", 283.15 - 273.15, CELSIUS, ""}},
      {{13, 9, "IR", 273.15}, {"IR Temperature", 0.0, CELSIUS, "IR"}},
      {{36, 0, "MO297", 0.0085}, {"Humidity", 0.0085 * 1000.0, "g/kg", "MO297"}},
      {{27, 0, "MO297", 45.0}, {"Humidity", 45.0, "%", "MO297"}},
      {{29, 3, "MMS", 12.5}, {"Moisture", 12.5, "", "MMS"}},
      {{99, 5, "X", 1.5}, {"Unknown (5)", 1.5, "", "X"}},
      {{0, 255, "X", -1.0}, {"Unknown (255)", -1.0, "", "X"}},
  };
  for (const ConversionCase& c : cases) {
    const MeterLinkReading reading = decode_one(c.stored);
    EXPECT_EQ(reading.description, c.expected.description);
    EXPECT_DOUBLE_EQ(reading.value, c.expected.value) << c.expected.description;
    EXPECT_EQ(reading.unit, c.expected.unit) << c.expected.description;
    EXPECT_EQ(reading.device, c.expected.device);
  }
}

TEST(MeterLinkTest, KelvinConversionIsExactSubtraction) {
  EXPECT_EQ(decode_one({13, 8, "d", 293.15}).value, 293.15 - 273.15);
}

TEST(MeterLinkTest, DeviceNameIsCutAtZeroTrimmedAndDecodedLeniently) {
  Bytes record = fff_test::meterlink_record(104, {{27, 0, "", 1.0}});
  const Bytes name{' ', 'M', 'O', 0xFF, ' ', 0x00, 'j', 'u', 'n', 'k'};
  // The first reading's device name starts at byte 32. The text ends at the zero byte, the outer
  // spaces go, and the invalid 0xFF becomes U+FFFD.
  std::copy(name.begin(), name.end(), record.begin() + 32);
  EXPECT_EQ(decode(record).at(0).device, "MO\xEF\xBF\xBD");

  const std::string sixteen = "ABCDEFGHIJKLMNOP";
  EXPECT_EQ(decode_one({27, 0, sixteen + "Q", 1.0}).device, sixteen) << "a full field has no zero byte";
}

TEST(MeterLinkTest, SkipsReadingsWithoutNameAndValue) {
  // A name with value zero is kept, and so is a value without a name. A blank name counts as none
  // and -0.0 counts as zero.
  const Bytes record = fff_test::meterlink_record(
      404, {{27, 0, "A", 0.0}, {27, 0, "", 0.0}, {27, 0, "   \t", -0.0}, {27, 0, "", 7.0}});
  const auto readings = decode(record);
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(readings[0], (MeterLinkReading{"Humidity", 0.0, "%", "A"}));
  EXPECT_EQ(readings[1], (MeterLinkReading{"Humidity", 7.0, "%", ""}));
}

TEST(MeterLinkTest, ValueIsPresentOnlyWhenItsEightBytesLieInTheRecord) {
  const std::vector<MeterLinkReadingSpec> four{
      {27, 0, "A", 1.0}, {27, 0, "B", 2.0}, {27, 0, "C", 3.0}, {27, 0, "D", 4.0}};
  struct Case {
    std::size_t size;
    std::vector<double> values;
  };
  // Reading i needs 100 * (i + 1) bytes to count and 100 * i + 104 to have its value: at 200 bytes
  // the second reads 0.0, at 204 it reads 2.0.
  const std::vector<Case> cases{
      {99, {}},
      {100, {0.0}},
      {104, {1.0}},
      {200, {1.0, 0.0}},
      {204, {1.0, 2.0}},
      {400, {1.0, 2.0, 3.0, 0.0}},
      {404, {1.0, 2.0, 3.0, 4.0}},
      {600, {1.0, 2.0, 3.0, 4.0}},  // at most four readings
  };
  for (const Case& c : cases) {
    Bytes record(c.size, 0x00);
    for (std::size_t i = 0; i < four.size() && 100 * (i + 1) <= c.size; ++i) {
      fff_test::put_meterlink_reading(record, i, four[i]);
    }
    std::vector<double> values;
    for (const MeterLinkReading& reading : decode(record)) values.push_back(reading.value);
    EXPECT_EQ(values, c.values) << "record of " << c.size << " bytes";
  }
}

TEST(MeterLinkTest, SecondReadingWithoutNameIsSkippedWhenItsValueIsCutOff) {
  const Bytes record = fff_test::meterlink_record(200, {{27, 0, "A", 1.0}, {27, 0, "", 2.0}});
  EXPECT_EQ(decode(record).size(), 1u);
}

TEST(MeterLinkTest, ValuesAreLittleEndianAndNotRounded) {
  EXPECT_EQ(decode_one({29, 0, "d", 0.1 + 0.2}).value, 0.1 + 0.2);
  // NaN is not equal to zero, so this nameless reading must be kept.
  EXPECT_TRUE(std::isnan(decode_one({29, 0, "", std::numeric_limits<double>::quiet_NaN()}).value));
}

TEST(MeterLinkTest, RecordOutsideTheBlockYieldsNothing) {
  const Bytes block = fff_test::meterlink_record(104, {{27, 0, "A", 1.0}});
  EXPECT_TRUE(_parse_meterlink(block, 8, 104).empty());
  // Offset plus length wraps to 1 in 64 bits, so comparing the plain sum with the block size would
  // accept this record.
  EXPECT_TRUE(_parse_meterlink(block, ~std::uint64_t{0}, 2).empty());
  EXPECT_TRUE(_parse_meterlink(block, 0, 0).empty());
}

}  // namespace
}  // namespace fff_parser
