#include "records/measurement_record.h"

#include <algorithm>
#include <string>

#include "core/engine_error.h"
#include "format_core/byte_view.h"
#include "format_core/byte_writer.h"

namespace quarn::records {
namespace {

constexpr size_t kRecordHeaderSize = 12;
constexpr size_t kToolHeaderSize = 0x24;

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string decode_utf16_label(const ByteView& reader, size_t offset, size_t length) {
  std::string out;
  for (size_t i = 0; i + 1 < length; i += 2) {
    uint32_t unit = reader.u16_at(offset + i);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < length) {
      uint32_t low = reader.u16_at(offset + i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    append_utf8(out, (unit >= 0xD800 && unit < 0xE000) ? 0xFFFD : unit);
  }
  return out;
}

std::vector<uint16_t> encode_utf16(const std::string& utf8) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<uint8_t>(utf8[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < utf8.size()) {
      cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      len = 2;
    } else if ((c >> 4) == 14 && i + 2 < utf8.size()) {
      cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < utf8.size()) {
      cp = ((c & 0x07) << 18) | ((utf8[i + 1] & 0x3F) << 12) | ((utf8[i + 2] & 0x3F) << 6) |
           (utf8[i + 3] & 0x3F);
      len = 4;
    }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(cp));
    }
  }
  out.push_back(0);
  return out;
}

}  // namespace

std::vector<MeasurementTool> decode_measurement_record(std::span<const uint8_t> record) {
  std::vector<MeasurementTool> tools;
  if (record.size() < kRecordHeaderSize) return tools;
  // The first word is 1; read as 0x100 the record is big-endian.
  ByteView probe(record, ByteOrder::little);
  const ByteView reader(record, probe.u16_at(0) >= 0x100 ? ByteOrder::big : ByteOrder::little);
  size_t tool_header = reader.u32_at(4);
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
        for (size_t i = 0; i + 1 < param_len; i += 2) tool.params.push_back(reader.i16_at(params_at + i));
      }
      tool.label = decode_utf16_label(reader, params_at + param_len, label_len);
      if (tool.type != 0) tools.push_back(std::move(tool));
      offset += entry_size;
    }
  } catch (const FormatError&) {
    // A cut-off entry ends the list; what came before stays.
  } catch (const EngineError&) {
  }
  return tools;
}

size_t encoded_entry_size(const MeasurementTool& tool) {
  const size_t params = tool.type == static_cast<uint16_t>(ToolType::reference) ? 4 : 2 * tool.params.size();
  return kToolHeaderSize + params + 2 * encode_utf16(tool.label).size();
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
    std::vector<uint16_t> label = encode_utf16(tool.label);
    size_t size = kToolHeaderSize + params.size() + 2 * label.size();
    if (size > kMaxEntryBytes) {
      throw EngineError(ACS_ERR_INVALID_ARGUMENT, "measurement " + std::to_string(tool.id) + " needs " +
                                                      std::to_string(size) +
                                                      " bytes; a measurement record entry "
                                                      "holds at most " +
                                                      std::to_string(kMaxEntryBytes));
    }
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
