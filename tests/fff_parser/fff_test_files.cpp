/*
 * Builds the FFF blocks, records and JPEG files that the parser tests read, byte by byte and
 * without using the parser. Numbers pass through put_unsigned, which applies the chosen byte
 * order. build_fff_block lays out header, directory and record data, and its result can be used
 * directly or be cut by flir_jpeg into FLIR segments of a JPEG. Optional fields in the specs let a
 * directory claim counts, offsets and lengths that differ from the real data.
 */
#include "fff_test_files.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fff_parser {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of the types they print.
void PrintTo(const TextAnnotation& annotation, std::ostream* out) {
  *out << annotation.to_string();
}
void PrintTo(const MeterLinkReading& reading, std::ostream* out) {
  *out << reading.to_string();
}

}  // namespace fff_parser

namespace fff_test {

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Writes the low width bytes of the value and drops higher bits; the buffer grows with zeros if it
// is too short. Big-endian 0x1234 in two bytes uses shifts 8 and 0 and gives 12 34, little-endian
// gives 34 12. The width must not exceed 8, since a shift of 64 or more is undefined.
void put_unsigned(Bytes& bytes, std::size_t offset, std::uint64_t value, unsigned width, ByteOrder order) {
  if (bytes.size() < offset + width) bytes.resize(offset + width);
  for (unsigned i = 0; i < width; ++i) {
    const unsigned shift = 8 * (order == ByteOrder::big ? width - 1 - i : i);
    bytes[offset + i] = static_cast<std::uint8_t>(value >> shift);
  }
}

void put_f64_le(Bytes& bytes, std::size_t offset, double value) {
  put_unsigned(bytes, offset, std::bit_cast<std::uint64_t>(value), 8, ByteOrder::little);
}

RecordSpec record_of(std::uint16_t type, Bytes data, std::uint16_t subtype, std::uint16_t version) {
  RecordSpec record;
  record.type = type;
  record.data = std::move(data);
  record.subtype = subtype;
  record.version = version;
  return record;
}

// An entry without data of its own whose offset and length are written as given, so it can point
// at any place, even outside the block.
RecordSpec aimed_entry(std::uint16_t type, std::uint32_t offset, std::uint32_t length) {
  RecordSpec record = record_of(type);
  record.offset = offset;
  record.length = length;
  return record;
}

Bytes build_fff_block(const FffBlockSpec& spec) {
  const std::uint32_t directory_offset = spec.directory_offset.value_or(64);
  const std::size_t entry_count = spec.records.size();
  // The explicit length keeps the terminating zero, which a view made from the bare literal would
  // lose.
  Bytes block = bytes_of(std::string_view("FFF\0", 4));
  block.resize(64);
  put_unsigned(block, 20, spec.version, 4, spec.order);
  put_unsigned(block, 24, directory_offset, 4, spec.order);
  put_unsigned(block, 28, spec.claimed_entry_count.value_or(static_cast<std::uint32_t>(entry_count)), 4,
               spec.order);
  // Makes room for the directory before any data is appended, so the data always follows it. The
  // maximum keeps the 64-byte header whole when the directory offset is small.
  block.resize(std::max<std::size_t>(block.size(), directory_offset + 32 * entry_count));
  for (std::size_t i = 0; i < entry_count; ++i) {
    const RecordSpec& record = spec.records[i];
    // Must be taken before the insertion, while the size of the block is still the place where
    // this record will start.
    const std::size_t data_offset = block.size();
    block.insert(block.end(), record.data.begin(), record.data.end());
    const std::size_t entry = directory_offset + 32 * i;
    put_unsigned(block, entry, record.type, 2, spec.order);
    put_unsigned(block, entry + 2, record.subtype, 2, spec.order);
    put_unsigned(block, entry + 4, record.version, 2, spec.order);
    put_unsigned(block, entry + 12, record.offset.value_or(static_cast<std::uint32_t>(data_offset)), 4,
                 spec.order);
    // A length given in the spec changes only the entry; the data appended above keeps its real
    // size.
    put_unsigned(block, entry + 16, record.length.value_or(static_cast<std::uint32_t>(record.data.size())), 4,
                 spec.order);
  }
  return block;
}

// Eight bytes precede the payload: the five of the magic, a version byte, the index of this piece
// and the index of the last one.
Bytes flir_app1_content(std::uint8_t index, const Bytes& payload, std::uint8_t last_index) {
  return concat({bytes_of(std::string_view("FLIR\0", 5)), Bytes{0x01, index, last_index}, payload});
}

Bytes jpeg_segment(std::uint8_t marker, const Bytes& content) {
  // The length field has 16 bits and counts its own two bytes but not the marker, so the content
  // may have at most 65533 bytes.
  if (content.size() + 2 > 0xFFFF) throw std::length_error("segment content too long");
  Bytes segment{0xFF, marker};
  put_unsigned(segment, 2, content.size() + 2, 2, ByteOrder::big);
  segment.insert(segment.end(), content.begin(), content.end());
  return segment;
}

Bytes flir_segment(std::uint8_t index, const Bytes& payload) {
  return jpeg_segment(0xE1, flir_app1_content(index, payload));
}

// Ends the JPEG with a table, a scan and the end marker. In the scan data, FF 00 and FF D0 do not
// end the scan, and the E1 near its end has no FF before it, so it is not an APP1 marker.
Bytes jpeg_tail() {
  const Bytes dqt = jpeg_segment(0xDB, Bytes(65, 0x01));
  const Bytes sos = jpeg_segment(0xDA, Bytes{0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
  // Entropy-coded data with a stuffed zero and a restart marker, as encoders write it.
  const Bytes entropy{0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xE1, 0x00, 0x08};
  return concat({dqt, sos, entropy, Bytes{0xFF, 0xD9}});
}

Bytes jpeg_with_segments(const std::vector<Bytes>& segments) {
  Bytes jpeg{0xFF, 0xD8};
  const Bytes app0 = jpeg_segment(0xE0, concat({bytes_of(std::string_view("JFIF\0", 5)), Bytes(9, 0x01)}));
  jpeg.insert(jpeg.end(), app0.begin(), app0.end());
  for (const Bytes& segment : segments) jpeg.insert(jpeg.end(), segment.begin(), segment.end());
  const Bytes tail = jpeg_tail();
  jpeg.insert(jpeg.end(), tail.begin(), tail.end());
  return jpeg;
}

// Rounds the number of pieces up: 1000 bytes in pieces of 400 give 400, 400 and 200. An empty
// block still gives one segment with an empty payload. The piece size must not be 0, and more than
// 256 pieces would make the one-byte index repeat.
Bytes flir_jpeg(const Bytes& block, std::size_t piece_size) {
  std::vector<Bytes> segments;
  const std::size_t pieces = std::max<std::size_t>(1, (block.size() + piece_size - 1) / piece_size);
  for (std::size_t i = 0; i < pieces; ++i) {
    const auto first = block.begin() + static_cast<std::ptrdiff_t>(std::min(block.size(), i * piece_size));
    const auto last =
        block.begin() + static_cast<std::ptrdiff_t>(std::min(block.size(), (i + 1) * piece_size));
    const Bytes content = flir_app1_content(static_cast<std::uint8_t>(i), Bytes(first, last),
                                            static_cast<std::uint8_t>(pieces - 1));
    segments.push_back(jpeg_segment(0xE1, content));
  }
  return jpeg_with_segments(segments);
}

Bytes text_info_record(std::string_view text) {
  return concat({Bytes(12, 0x00), bytes_of(text)});
}

// Readings lie 100 bytes apart, but the value starts at 96 and takes 8 bytes, so its last four
// reach into the next reading. Those bytes are not written by the next reading, so the value stays
// intact. Device names are cut to 16 bytes.
void put_meterlink_reading(Bytes& record, std::size_t i, const MeterLinkReadingSpec& reading) {
  const std::size_t start = 100 * i;
  if (record.size() < start + 100) throw std::length_error("record too short for the reading");
  record[start + 26] = reading.unit;
  record[start + 28] = reading.description;
  std::copy_n(reading.device.begin(), std::min<std::size_t>(reading.device.size(), 16),
              record.begin() + start + 32);
  Bytes value;
  put_f64_le(value, 0, reading.value);
  // In a record that ends with this reading, only four bytes remain, and the low half of the value
  // is stored without its high half.
  const std::size_t writable = std::min<std::size_t>(8, record.size() - (start + 96));
  std::copy_n(value.begin(), writable, record.begin() + start + 96);
}

// The size is chosen separately from the readings, so a test can have spare bytes or a cut last
// value. Less than 100 bytes per reading throws.
Bytes meterlink_record(std::size_t size, const std::vector<MeterLinkReadingSpec>& readings) {
  Bytes record(size, 0x00);
  for (std::size_t i = 0; i < readings.size(); ++i) put_meterlink_reading(record, i, readings[i]);
  return record;
}

// The folder comes from QUARN_TEST_TMP or, if that is unset, from the system's temporary
// directory. A file of the same name is overwritten, so tests that may run at the same time need
// different names.
std::string write_temp_file(std::string_view name, const Bytes& bytes) {
  const char* root = std::getenv("QUARN_TEST_TMP");
  const std::filesystem::path folder =
      std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) / "fff_parser";
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / name;
  // Binary mode prevents newline translation on Windows. The stream is closed when the function
  // returns, so the caller can open the complete file at once.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace fff_test
