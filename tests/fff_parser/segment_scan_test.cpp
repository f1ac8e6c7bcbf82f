// Finding FLIR APP1 segments in a JPEG stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fff_parser/flir_segments.h"
#include "fff_test_files.h"

namespace fff_parser {
namespace {

using fff_test::Bytes;
using fff_test::concat;

// Checks which FLIR chunks the scanner finds in a byte stream, and in what order. scan runs the
// extractor and copies each chunk into a FoundChunk, so that results compare by content.
// scan_cases builds the streams, from ordinary JPEGs to cut or misleading ones, and one loop
// compares each with its expected list. A last test checks that the extractor itself returns views
// and not copies.
struct FoundChunk {
  int index;
  Bytes payload;
  bool operator==(const FoundChunk&) const = default;
};

std::vector<FoundChunk> scan(const Bytes& data) {
  std::vector<FoundChunk> found;
  for (const FlirChunk& chunk : _extract_flir_app1_chunks(data)) {
    found.push_back({chunk.index, Bytes(chunk.payload.bytes().begin(), chunk.payload.bytes().end())});
  }
  return found;
}

// The payloads differ in both bytes and length, so a swapped or badly cut chunk cannot match the
// wrong one.
const Bytes PAYLOAD_A{0xAA, 0xAB, 0xAC};
const Bytes PAYLOAD_B{0xBB};
const Bytes PAYLOAD_C{0xCC, 0xCD};
const Bytes EOI{0xFF, 0xD9};

struct ScanCase {
  std::string name;
  Bytes data;
  std::vector<FoundChunk> expected;
};

std::vector<ScanCase> scan_cases() {
  // The length 6 is given because the text ends in two zero bytes; without it the view would stop
  // at the first of them.
  const Bytes exif = fff_test::jpeg_segment(
      0xE1, concat({fff_test::bytes_of(std::string_view("Exif\0\0", 6)), Bytes(20, 0x11)}));
  // Eight bytes are the FLIR header alone, with no payload behind it.
  const Bytes eight_byte_content = fff_test::jpeg_segment(0xE1, fff_test::flir_app1_content(3, {}));
  Bytes run_past_end = fff_test::flir_segment(4, Bytes{0x41, 0x42, 0x43, 0x44});
  // Byte 3 is the low byte of the segment length. The length counts itself, so 2 + 8 + 4 = 14
  // becomes 54 with no carry into byte 2.
  run_past_end[3] += 40;  // length claims 40 more bytes than there are
  Bytes flir_lookalike_in_entropy = fff_test::jpeg_with_segments({});
  flir_lookalike_in_entropy.resize(flir_lookalike_in_entropy.size() - 2);  // before EOI
  // Inside entropy data, FLIR segment bytes behind a stuffed zero (FF 00) are data, not a segment.
  const Bytes hidden_segment = fff_test::flir_segment(7, PAYLOAD_A);
  // The hidden segment goes in without its own FF, so the stream reads FF 00 E1 and contains no FF
  // E1 marker there. The FLIR text that follows must not be enough to make a chunk.
  flir_lookalike_in_entropy.push_back(0xFF);
  flir_lookalike_in_entropy.push_back(0x00);
  flir_lookalike_in_entropy.insert(flir_lookalike_in_entropy.end(), hidden_segment.begin() + 1,
                                   hidden_segment.end());

  // Chunks are expected in file order, not sorted by index. In the case with a marker at the very
  // end, only one of the two length bytes is there. A length of zero does not even cover the
  // length field, yet the scan must move on and find the next segment.
  return {
      {"plain JPEG without FLIR segments", fff_test::jpeg_with_segments({exif}), {}},
      {"three segments in file order",
       fff_test::jpeg_with_segments({fff_test::flir_segment(1, PAYLOAD_B),
                                     fff_test::flir_segment(0, PAYLOAD_A),
                                     fff_test::flir_segment(2, PAYLOAD_C)}),
       {{1, PAYLOAD_B}, {0, PAYLOAD_A}, {2, PAYLOAD_C}}},
      {"EXIF APP1 passed over by its length",
       fff_test::jpeg_with_segments({exif, fff_test::flir_segment(0, PAYLOAD_A)}),
       {{0, PAYLOAD_A}}},
      {"content of exactly eight bytes is no chunk", fff_test::jpeg_with_segments({eight_byte_content}), {}},
      {"segment after the end-of-image marker",
       concat({fff_test::jpeg_with_segments({}), fff_test::flir_segment(5, PAYLOAD_C)}),
       {{5, PAYLOAD_C}}},
      {"segment after the entropy-coded data of a scan",
       concat({Bytes{0xFF, 0xD8}, fff_test::jpeg_tail(), fff_test::flir_segment(6, PAYLOAD_B), EOI}),
       {{6, PAYLOAD_B}}},
      {"length running past the end keeps the bytes up to the end",
       concat({Bytes{0xFF, 0xD8}, run_past_end}),
       {{4, Bytes{0x41, 0x42, 0x43, 0x44}}}},
      {"fill bytes before a marker",
       concat({Bytes{0xFF, 0xD8, 0xFF, 0xFF, 0xFF}, fff_test::flir_segment(0, PAYLOAD_A)}),
       {{0, PAYLOAD_A}}},
      {"FLIR bytes inside entropy data behind a stuffed zero are not a segment",
       concat({flir_lookalike_in_entropy, EOI}),
       {}},
      {"prefix not FLIR",
       fff_test::jpeg_with_segments({fff_test::jpeg_segment(
           0xE1, concat({fff_test::bytes_of(std::string_view("FLIX\0", 5)), Bytes{1, 0, 0, 9}}))}),
       {}},
      {"marker at the very end has no room for a length", Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0x00}, {}},
      {"zero length segment does not stall the scan",
       concat({Bytes{0xFF, 0xD8, 0xFF, 0xE2, 0x00, 0x00}, fff_test::flir_segment(0, PAYLOAD_A)}),
       {{0, PAYLOAD_A}}},
      {"empty data", Bytes{}, {}},
  };
}

TEST(SegmentScanTest, FindsTheChunksOfEachCase) {
  for (const ScanCase& test_case : scan_cases()) {
    SCOPED_TRACE(test_case.name);
    // Compares whole lists, so extra chunks and a different order fail as well.
    EXPECT_EQ(scan(test_case.data), test_case.expected);
  }
}

TEST(SegmentScanTest, ChunkPayloadsPointIntoTheScannedBytes) {
  const Bytes data = fff_test::jpeg_with_segments({fff_test::flir_segment(0, PAYLOAD_A)});
  const auto chunks = _extract_flir_app1_chunks(data);
  // Stops the test before chunks[0] is used on an empty list.
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_GE(chunks[0].payload.bytes().data(), data.data());
  // The end of the payload may equal the end of the data, since both point one past the last byte.
  // A caller must keep the scanned bytes alive for as long as it uses the chunks.
  EXPECT_LE(chunks[0].payload.bytes().data() + chunks[0].payload.size(), data.data() + data.size());
}

}  // namespace
}  // namespace fff_parser
