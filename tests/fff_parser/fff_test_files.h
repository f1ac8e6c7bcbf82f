// Builders of synthetic FLIR JPEGs, FFF blocks and records for the reader's tests.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fff_parser/fff_directory.h"
#include "fff_parser/fff_parser.h"

namespace fff_parser {

// Readable test failure output.
void PrintTo(const TextAnnotation& annotation, std::ostream* out);
void PrintTo(const MeterLinkReading& reading, std::ostream* out);

}  // namespace fff_parser

namespace fff_test {

using Bytes = std::vector<std::uint8_t>;
using fff_parser::ByteOrder;

Bytes bytes_of(std::string_view text);
Bytes concat(std::initializer_list<Bytes> parts);
void put_unsigned(Bytes& bytes, std::size_t offset, std::uint64_t value, unsigned width, ByteOrder order);
void put_f64_le(Bytes& bytes, std::size_t offset, double value);

// One record of a synthetic block. The directory entry points at data unless
// offset or length are given, which lets a test aim an entry anywhere.
struct RecordSpec {
  std::uint16_t type = 0;
  Bytes data;
  std::optional<std::uint32_t> offset;
  std::optional<std::uint32_t> length;
  std::uint16_t subtype = 1;
  std::uint16_t version = 100;
};

RecordSpec record_of(std::uint16_t type, Bytes data = {}, std::uint16_t subtype = 1,
                     std::uint16_t version = 100);
// An entry without data of its own, aimed at [offset, offset + length).
RecordSpec aimed_entry(std::uint16_t type, std::uint32_t offset, std::uint32_t length);

// An FFF block: 64-byte header, directory at offset 64, records after it.
struct FffBlockSpec {
  ByteOrder order = ByteOrder::big;
  std::uint32_t version = 100;
  std::vector<RecordSpec> records;
  std::optional<std::uint32_t> claimed_entry_count;
  std::optional<std::uint32_t> directory_offset;
};
Bytes build_fff_block(const FffBlockSpec& spec);

// The content of a FLIR APP1 segment and the whole segment with marker and length.
Bytes flir_app1_content(std::uint8_t index, const Bytes& payload, std::uint8_t last_index = 0);
Bytes jpeg_segment(std::uint8_t marker, const Bytes& content);
Bytes flir_segment(std::uint8_t index, const Bytes& payload);

// A small JPEG stream: SOI, JFIF APP0, the given segments, DQT, SOS with
// entropy-coded data holding a stuffed zero and a restart marker, then EOI.
Bytes jpeg_with_segments(const std::vector<Bytes>& segments);
Bytes jpeg_tail();  // DQT, SOS, entropy data and EOI

// A radiometric JPEG carrying block in FLIR segments of at most piece_size payload bytes.
Bytes flir_jpeg(const Bytes& block, std::size_t piece_size = 65524);

// A TextInfo record: a 12-byte header and the text.
Bytes text_info_record(std::string_view text);

// One MeterLink reading written into record at reading index i; the value is
// written only as far as the record reaches.
struct MeterLinkReadingSpec {
  std::uint8_t unit = 0;
  std::uint8_t description = 0;
  std::string device;
  double value = 0.0;
};
void put_meterlink_reading(Bytes& record, std::size_t i, const MeterLinkReadingSpec& reading);
Bytes meterlink_record(std::size_t size, const std::vector<MeterLinkReadingSpec>& readings);

// Writes bytes to a fresh file under the test folder and returns its path.
std::string write_temp_file(std::string_view name, const Bytes& bytes);

}  // namespace fff_test
