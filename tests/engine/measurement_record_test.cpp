/*
 * Checks the measurement record's encoder and decoder, and the shape collection filled from
 * decoded tools. The record tests encode a few tools, then decode the bytes as they are or after
 * patching or cutting them at known offsets: a 12-byte header, then entries that each start with
 * their size, low byte first. The collection test skips the bytes and goes from tools to shapes
 * and back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "measure/collection.h"
#include "records/measurement_record.h"

using quarn::records::decode_measurement_record;
using quarn::records::encode_measurement_record;
using quarn::records::MeasurementTool;

namespace {

// Leaves reference_kelvin at its default, so a tool that carries a temperature has to be filled in
// by hand.
MeasurementTool tool(uint16_t type, uint16_t id, std::vector<int16_t> params, std::string label) {
  MeasurementTool t;
  t.type = type;
  t.id = id;
  t.params = std::move(params);
  t.label = std::move(label);
  return t;
}

// Works on its own copy, so the caller's record stays intact. The record must have at least two
// bytes.
std::vector<uint8_t> swap_words(std::vector<uint8_t> bytes) {
  // Big-endian copy of a record made only of 16/32-bit fields: good enough
  // for the header word the decoder uses to tell the order.
  std::swap(bytes[0], bytes[1]);
  return bytes;
}

}  // namespace

TEST(MeasurementRecord, RoundTripsEveryToolKind) {
  MeasurementTool reference;
  reference.type = 7;
  reference.id = 6;
  reference.reference_kelvin = 298.15f;
  reference.label = "Ref";
  std::vector<MeasurementTool> tools = {
      tool(1, 1, {160, 120}, "Sp1"),
      tool(2, 2, {210, 157, 219, 166}, "Bx1"),
      tool(3, 3, {50, 40, 60, 40, 50, 45}, "El1"),
      tool(4, 4, {0, 0, 100, 50}, "Li1"),
      tool(0x100, 5, {1, 1, 5, 1, 5, 4}, "Pl1 ä→"),
      reference,
  };
  auto decoded = decode_measurement_record(encode_measurement_record(tools));
  // Has to hold before the loop, which indexes both vectors by the same position.
  ASSERT_EQ(decoded.size(), tools.size());
  for (size_t i = 0; i < tools.size(); ++i) {
    EXPECT_EQ(decoded[i].type, tools[i].type) << i;
    EXPECT_EQ(decoded[i].id, tools[i].id) << i;
    EXPECT_EQ(decoded[i].params, tools[i].params) << i;
    EXPECT_EQ(decoded[i].label, tools[i].label) << i;
  }
  EXPECT_FLOAT_EQ(decoded.back().reference_kelvin, 298.15f);
}

TEST(MeasurementRecord, LastEntryWithSizeZeroRunsToTheRecordEnd) {
  auto bytes = encode_measurement_record({tool(1, 1, {3, 4}, "1"), tool(2, 1, {1, 2, 3, 4}, "2")});
  // Second entry starts after the header and the first entry.
  size_t second = 12 + bytes[12] + (bytes[13] << 8);
  // Both size bytes are cleared, so the decoder has to take the entry's end from the end of the
  // record and still find all four parameters.
  bytes[second] = 0;
  bytes[second + 1] = 0;
  auto decoded = decode_measurement_record(bytes);
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[1].params, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(MeasurementRecord, DamagedRecordsGiveFewerToolsNeverACrash) {
  auto good = encode_measurement_record({tool(1, 1, {3, 4}, "Sp1"), tool(2, 2, {1, 2, 3, 4}, "Bx1")});
  // Runs from an empty record to one that lacks only its last byte.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    std::vector<uint8_t> truncated(good.begin(), good.begin() + cut);
    EXPECT_LE(decode_measurement_record(truncated).size(), 2u) << cut;
  }
  auto huge_lengths = good;
  // A length of 0xFFFF reaches far past the record. Decoding then yields nothing, not even the
  // intact second entry.
  huge_lengths[12 + 4] = 0xFF;  // parameter length of the first entry
  huge_lengths[12 + 5] = 0xFF;
  EXPECT_TRUE(decode_measurement_record(huge_lengths).empty());
  EXPECT_TRUE(decode_measurement_record(swap_words(good)).size() <= 2u);
}

TEST(MeasurementCollection, CameraIdsAreMadeUniqueAndOrderIsKept) {
  quarn::measure::Collection collection;
  // The spot and the rectangle both arrive with id 1. The first keeps it and the second gets
  // another, while 9 is free and stays.
  quarn::measure::load_tools(
      collection, {tool(1, 1, {1, 2}, "Sp1"), tool(2, 1, {0, 0, 4, 4}, "Bx1"), tool(6, 9, {0, 1}, "alarm")});
  ASSERT_EQ(collection.shapes.size(), 3u);
  EXPECT_EQ(collection.shapes[0]->id, 1);
  EXPECT_NE(collection.shapes[1]->id, 1);
  EXPECT_EQ(collection.shapes[2]->id, 9);
  EXPECT_EQ(collection.shapes[2]->kind, quarn::measure::Kind::opaque);
  // Renumbering while loading does not count as an edit.
  EXPECT_FALSE(collection.modified);

  // Written back, the unknown alarm tool keeps its type and parameters.
  auto tools = quarn::measure::to_tools(collection);
  ASSERT_EQ(tools.size(), 3u);
  EXPECT_EQ(tools[2].type, 6);
  EXPECT_EQ(tools[2].params, (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(tools[1].params, (std::vector<int16_t>{0, 0, 4, 4}));
}
