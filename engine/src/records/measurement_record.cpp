/*
 * Translates between the bytes of a measurement record and a list of tools, in both directions.
 * Decoding picks the byte order from the first word, then walks the entries by their stored sizes
 * and stops at the first one that does not fit, keeping the tools read so far. Encoding writes
 * little-endian with a fixed header size and puts the fields at the offsets the decoder reads, so
 * the two must change together.
 */
#include "records/measurement_record.h"

#include <algorithm>
#include <string>

#include "base/engine_error.h"
#include "format_core/byte_view.h"
#include "format_core/byte_writer.h"
#include "format_core/unicode_text.h"

namespace quarn::records {
namespace {

constexpr size_t kRecordHeaderSize = 12;
constexpr size_t kToolHeaderSize = 0x24;

// The label as NUL-terminated UTF-16.
std::vector<uint16_t> label_units(const std::string& label) {
  std::vector<uint16_t> units = encode_utf16(label);
  units.push_back(0);
  return units;
}

}  // namespace

std::vector<MeasurementTool> decode_measurement_record(std::span<const uint8_t> record) {
  std::vector<MeasurementTool> tools;
  if (record.size() < kRecordHeaderSize) return tools;
  // The first word is 1; read as 0x100 the record is big-endian.
  ByteView probe(record, ByteOrder::little);
  const ByteView reader(record, probe.u16_at(0) >= 0x100 ? ByteOrder::big : ByteOrder::little);
  size_t tool_header = reader.u32_at(4);
  // An implausible header size falls back to 0x24, so parameters never start inside the fixed
  // fields, whose last float ends at 0x18 + 3 * 4 = 0x24.
  if (tool_header < kToolHeaderSize || tool_header > 0x1000) tool_header = kToolHeaderSize;
  size_t offset = std::max<size_t>(reader.u16_at(2), kRecordHeaderSize);

  try {
    while (reader.contains(offset, kToolHeaderSize)) {
      size_t entry_size = reader.u16_at(offset);
      size_t param_len = reader.u16_at(offset + 4);
      size_t label_len = reader.u16_at(offset + 6);
      size_t needed = tool_header + param_len + label_len;
      // The last entry often says 0: it then runs to the end of the record.
      if (entry_size == 0) entry_size = record.size() - offset;
      // `needed` is at least 0x24, so an accepted entry moves `offset` forward and the loop ends.
      if (entry_size < needed || !reader.contains(offset, needed)) break;

      MeasurementTool tool;
      tool.type = reader.u16_at(offset + 0x0A);
      tool.id = reader.u16_at(offset + 0x0C);
      for (size_t i = 0; i < 3; ++i) tool.flags[i] = reader.u16_at(offset + 0x12 + 2 * i);
      for (size_t i = 0; i < 3; ++i) tool.local[i] = reader.f32_at(offset + 0x18 + 4 * i);
      size_t params_at = offset + tool_header;
      if (tool.type == static_cast<uint16_t>(ToolType::reference) && param_len >= 4) {
        tool.reference_kelvin = reader.f32_at(params_at);
      } else {
        // An odd last byte is dropped: a length of 5 gives two values, at 0 and 2.
        for (size_t i = 0; i + 1 < param_len; i += 2) tool.params.push_back(reader.i16_at(params_at + i));
      }
      tool.label = decode_utf16(reader, params_at + param_len, label_len);
      // Entries of type 0 are skipped, but their size still counts towards the next offset.
      if (tool.type != 0) tools.push_back(std::move(tool));
      offset += entry_size;
    }
  } catch (const FormatError&) {
    // A cut-off entry ends the list; what came before stays.
  } catch (const EngineError&) {
  }
  return tools;
}

// Must add up the same parts as the encoder: a box with four coordinates and the label "A" takes
// 36 + 8 + 4 = 48 bytes, the label's NUL included.
size_t encoded_entry_size(const MeasurementTool& tool) {
  const size_t params = tool.type == static_cast<uint16_t>(ToolType::reference) ? 4 : 2 * tool.params.size();
  return kToolHeaderSize + params + 2 * label_units(tool.label).size();
}

std::vector<uint8_t> encode_measurement_record(const std::vector<MeasurementTool>& tools) {
  ByteWriter out(ByteOrder::little);
  out.u16(1);
  out.u16(static_cast<uint16_t>(kRecordHeaderSize));
  out.u32(static_cast<uint32_t>(kToolHeaderSize));
  out.u32(0);
  for (const auto& tool : tools) {
    ByteWriter params(ByteOrder::little);
    if (tool.type == static_cast<uint16_t>(ToolType::reference)) {
      params.f32(tool.reference_kelvin);
    } else {
      for (int16_t v : tool.params) params.i16(v);
    }
    std::vector<uint16_t> label = label_units(tool.label);
    size_t size = kToolHeaderSize + params.size() + 2 * label.size();
    // Checked before the entry's first byte is written; it also keeps the two shorter lengths
    // within their 16-bit fields.
    if (size > kMaxEntryBytes) {
      throw EngineError(ErrorCode::invalid_argument, "measurement " + std::to_string(tool.id) + " needs " +
                                                         std::to_string(size) +
                                                         " bytes; a measurement record entry "
                                                         "holds at most " +
                                                         std::to_string(kMaxEntryBytes));
    }
    // The fields up to `local` fill exactly 0x24 bytes, which puts the type at 0x0A, the id at
    // 0x0C, the flags at 0x12 and the floats at 0x18.
    out.u16(static_cast<uint16_t>(size));
    out.u8(0);
    out.u8(1);
    out.u16(static_cast<uint16_t>(params.size()));
    out.u16(static_cast<uint16_t>(2 * label.size()));
    out.u16(0);
    out.u16(tool.type);
    out.u16(tool.id);
    out.u16(0);
    out.u16(1);
    for (uint16_t f : tool.flags) out.u16(f);
    for (float f : tool.local) out.f32(f);
    out.append(params.bytes());
    for (uint16_t u : label) out.u16(u);
  }
  return out.take();
}

}  // namespace quarn::records
