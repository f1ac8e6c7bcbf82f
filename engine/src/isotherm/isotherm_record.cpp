/*
 * Writes a collection as a little-endian record and reads such a record back. A 16-byte header
 * with magic, version, header size and count is followed by entries that start with their own
 * size: 64 bytes, or 832 with a palette. Writer and reader each spell out the layout, so a change
 * to one needs the same change in the other. Derived temperatures are not stored; the reader
 * checks each type and completes it again. A bad header gives an empty list.
 */
#include "isotherm/isotherm_record.h"

#include <array>
#include <optional>
#include <string>

#include "base/engine_error.h"
#include "format_core/byte_view.h"
#include "format_core/byte_writer.h"
#include "isotherm/isotherm_conditions.h"

namespace quarn::isotherm {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'Q', 'I', 'S', 'O'};
constexpr uint16_t kLayoutVersion = 1;
constexpr uint16_t kHeaderSize = 16;
constexpr uint16_t kEntrySize = 64;
constexpr uint16_t kPaletteEntrySize = kEntrySize + 3 * kFillPaletteSize;

// The record's numbers for kinds, fills and blending modes (the file format
// fixes them, see docs/isotherm-record.md).
constexpr uint16_t kKindCodes[] = {1, 2, 3, 4, 5};  // above, below, interval, humidity, insulation
constexpr uint16_t kPaletteFillCode = 1;            // blended colour: 0
// Blending modes are stored as their enum values, so the order of BlendingMode is part of the file
// format.
constexpr uint16_t kBlendingModeCount = 4;          // solid, transparent, follow Y, linked Y

uint16_t kind_code(IsothermKind kind) {
  // The enum value is the index, so kKindCodes must keep the order of IsothermKind.
  return kKindCodes[static_cast<size_t>(kind)];
}

std::optional<IsothermKind> kind_of_code(uint16_t code) {
  for (size_t i = 0; i < std::size(kKindCodes); ++i)
    if (kKindCodes[i] == code) return static_cast<IsothermKind>(i);
  return std::nullopt;
}

// The three stored values of each type, in entry order.
std::array<double, 3> values_of(const IsothermType& type) {
  // type_from() reads the values back by position, so both switches must use the same order.
  switch (type.kind) {
    case IsothermKind::above:
    case IsothermKind::below:
      return {type.cutoff, 0.0, 0.0};
    case IsothermKind::interval:
      return {type.minimum, type.maximum, 0.0};
    case IsothermKind::humidity:
      return {type.air_humidity, type.alarm_level, type.air};
    case IsothermKind::insulation:
      return {type.indoor, type.outdoor, type.factor};
  }
  return {0.0, 0.0, 0.0};
}

IsothermType type_from(uint16_t code, const std::array<double, 3>& values) {
  const auto kind = kind_of_code(code);
  if (!kind)
    throw EngineError(ErrorCode::invalid_argument, "unsupported isotherm type " + std::to_string(code));
  IsothermType type;
  type.kind = *kind;
  switch (*kind) {
    case IsothermKind::above:
    case IsothermKind::below:
      type.cutoff = values[0];
      break;
    case IsothermKind::interval:
      type.minimum = values[0];
      type.maximum = values[1];
      break;
    case IsothermKind::humidity:
      // The writer widened a float to a double, which is exact, so narrowing it again gives back
      // the same value.
      type.air_humidity = static_cast<float>(values[0]);
      type.alarm_level = static_cast<float>(values[1]);
      type.air = values[2];
      break;
    case IsothermKind::insulation:
      type.indoor = values[0];
      type.outdoor = values[1];
      type.factor = static_cast<float>(values[2]);
      break;
  }
  return type;
}

void put_color(ByteWriter& out, const render::Ycbcr8& color) {
  out.u8(color.y);
  out.u8(color.cb);
  out.u8(color.cr);
}

// One entry at `at` (its size already checked to lie inside the record).
Isotherm decode_entry(const ByteView& view, uint64_t at, uint16_t size) {
  Isotherm isotherm;
  // The id may be 0 or a repeat here; load() sorts that out.
  isotherm.id = view.u32_at(at + 4);
  const std::array<double, 3> values = {view.f64_at(at + 0x10), view.f64_at(at + 0x18),
                                        view.f64_at(at + 0x20)};
  const IsothermType type = type_from(view.u16_at(at + 2), values);
  // Has to come before completed(), which computes with the values unchecked; a NaN in the file is
  // stopped here.
  check_type(type);
  isotherm.type = completed(type);
  const uint16_t fill_code = view.u16_at(at + 8);
  if (fill_code == kPaletteFillCode) {
    // The caller has only checked that the stored size fits the record. In a shorter entry the
    // colour reads would run on into the next entry or past the end.
    if (size < kPaletteEntrySize) throw EngineError(ErrorCode::corrupt, "palette fill without its colours");
    isotherm.fill.type = FillKind::palette;
    for (size_t i = 0; i < kFillPaletteSize; ++i) {
      // Three bytes per colour after the fixed part: colour 2 starts at byte 70 of the entry.
      const uint64_t c = at + kEntrySize + 3 * i;
      isotherm.fill.palette.push_back(render::Ycbcr8{view.u8_at(c), view.u8_at(c + 1), view.u8_at(c + 2)});
    }
    // A palette fill keeps the default blending mode and colour, for which the writer stores zeros
    // or defaults.
    return isotherm;
  }
  if (fill_code != 0)
    throw EngineError(ErrorCode::invalid_argument, "unknown isotherm fill type " + std::to_string(fill_code));
  const uint16_t blending = view.u16_at(at + 0x0A);
  // Checked before the cast, so that the enum never holds a mode apply_fill() does not know.
  if (blending >= kBlendingModeCount)
    throw EngineError(ErrorCode::invalid_argument,
                      "unknown isotherm blending mode " + std::to_string(blending));
  isotherm.fill.blending = static_cast<BlendingMode>(blending);
  isotherm.fill.color = render::Ycbcr8{view.u8_at(at + 0x0C), view.u8_at(at + 0x0D), view.u8_at(at + 0x0E)};
  return isotherm;
}

}  // namespace

std::vector<uint8_t> encode_isotherm_record(const Collection& collection) {
  ByteWriter out(ByteOrder::little);
  for (const uint8_t c : kMagic) out.u8(c);
  out.u16(kLayoutVersion);
  out.u16(kHeaderSize);
  out.u32(static_cast<uint32_t>(collection.items.size()));
  // Four zero bytes bring the header to kHeaderSize: 4 + 2 + 2 + 4 + 4 = 16.
  out.u32(0);
  for (const auto& item : collection.items) {
    const IsothermFill& fill = item->fill;
    const bool palette = fill.type == FillKind::palette;
    // The size written for a palette fill is right only if its palette holds exactly
    // kFillPaletteSize colours, since the loop below writes however many there are.
    out.u16(palette ? kPaletteEntrySize : kEntrySize);
    out.u16(kind_code(item->type.kind));
    out.u32(static_cast<uint32_t>(item->id));
    out.u16(palette ? kPaletteFillCode : 0);
    out.u16(static_cast<uint16_t>(palette ? 0 : static_cast<uint16_t>(fill.blending)));
    put_color(out, palette ? render::Ycbcr8{} : fill.color);
    // Pads the 15 bytes so far to 0x10, where the three values start.
    out.zeros(1);
    for (const double value : values_of(item->type)) out.f64(value);
    // The values end at 0x10 + 3 * 8 = 0x28, so 24 zero bytes complete the 64.
    out.zeros(kEntrySize - 0x28);
    if (palette)
      for (const auto& color : fill.palette) put_color(out, color);
  }
  return out.take();
}

std::vector<Isotherm> decode_isotherm_record(std::span<const uint8_t> record) {
  std::vector<Isotherm> isotherms;
  const ByteView view(record, ByteOrder::little);
  // The length test comes first, so the header fields read here and below lie inside the record.
  if (!view.contains(0, kHeaderSize) || !view.starts_with(kMagic) || view.u16_at(4) != kLayoutVersion)
    return isotherms;
  // Entries start where the header says it ends, so a longer header is skipped over. A smaller
  // size would place entries on top of the header fields.
  const uint64_t header_size = view.u16_at(6);
  if (header_size < kHeaderSize) return isotherms;
  // Every entry takes at least kEntrySize bytes, which bounds the count.
  const uint64_t count = std::min<uint64_t>(view.u32_at(8), record.size() / kEntrySize);
  uint64_t at = header_size;
  for (uint64_t i = 0; i < count; ++i) {
    if (!view.contains(at, 2)) break;
    const uint16_t size = view.u16_at(at);
    // Without a usable size the start of the next entry is unknown, so reading stops and the
    // entries decoded so far are kept.
    if (size < kEntrySize || !view.contains(at, size)) break;
    try {
      isotherms.push_back(decode_entry(view, at, size));
    } catch (const EngineError&) {
      // An entry this engine cannot take is left out; the others stay.
    } catch (const FormatError&) {
    }
    // Moves on by the stored size, also after a rejected entry, so extra bytes at the end of a
    // longer entry are passed over.
    at += size;
  }
  return isotherms;
}

}  // namespace quarn::isotherm
