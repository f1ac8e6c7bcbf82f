#include "isotherm/isotherm_record.h"

#include <array>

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

// The three stored values of each type, in entry order.
std::array<double, 3> values_of(const ACS_Isotherm_Type& type) {
  const ACS_Isotherm_TypeValue& v = type.value;
  switch (type.type) {
    case ACS_ISOTHERM_ABOVE:
      return {v.above.cutoff.value, 0.0, 0.0};
    case ACS_ISOTHERM_BELOW:
      return {v.below.cutoff.value, 0.0, 0.0};
    case ACS_ISOTHERM_INTERVAL:
      return {v.interval.min.value, v.interval.max.value, 0.0};
    case ACS_ISOTHERM_HUMIDITY:
      return {v.humidity.airHumidity, v.humidity.airHumidityAlarmLevel,
              v.humidity.atmosphericTemperature.value};
    case ACS_ISOTHERM_INSULATION:
      return {v.insulation.indoorAirTemperature.value, v.insulation.outdoorAirTemperature.value,
              v.insulation.insulationFactor};
    default:
      return {0.0, 0.0, 0.0};
  }
}

ACS_Isotherm_Type type_from(int32_t code, const std::array<double, 3>& values) {
  ACS_Isotherm_Type type{};
  type.type = code;
  ACS_Isotherm_TypeValue& v = type.value;
  switch (code) {
    case ACS_ISOTHERM_ABOVE:
      v.above.cutoff.value = values[0];
      break;
    case ACS_ISOTHERM_BELOW:
      v.below.cutoff.value = values[0];
      break;
    case ACS_ISOTHERM_INTERVAL:
      v.interval.min.value = values[0];
      v.interval.max.value = values[1];
      break;
    case ACS_ISOTHERM_HUMIDITY:
      v.humidity.airHumidity = static_cast<float>(values[0]);
      v.humidity.airHumidityAlarmLevel = static_cast<float>(values[1]);
      v.humidity.atmosphericTemperature.value = values[2];
      break;
    case ACS_ISOTHERM_INSULATION:
      v.insulation.indoorAirTemperature.value = values[0];
      v.insulation.outdoorAirTemperature.value = values[1];
      v.insulation.insulationFactor = static_cast<float>(values[2]);
      break;
    default:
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
ACS_Isotherm_ decode_entry(const ByteView& view, uint64_t at, uint16_t size) {
  ACS_Isotherm_ isotherm;
  isotherm.id = view.u32_at(at + 4);
  const std::array<double, 3> values = {view.f64_at(at + 0x10), view.f64_at(at + 0x18),
                                        view.f64_at(at + 0x20)};
  const ACS_Isotherm_Type type = type_from(view.u16_at(at + 2), values);
  check_type(type);
  isotherm.type = completed(type);
  ACS_Isotherm_FillMode fill{};
  fill.type = view.u16_at(at + 8);
  std::vector<ACS_Ycbcr> palette;
  if (fill.type == ACS_FILLMODE_PALETTE) {
    if (size < kPaletteEntrySize) throw EngineError(ErrorCode::corrupt, "palette fill without its colours");
    for (size_t i = 0; i < kFillPaletteSize; ++i) {
      const uint64_t c = at + kEntrySize + 3 * i;
      palette.push_back(ACS_Ycbcr{view.u8_at(c), view.u8_at(c + 1), view.u8_at(c + 2)});
    }
    fill.value.palette.colors = palette.data();
  } else {
    fill.value.color.blendingMode = view.u16_at(at + 0x0A);
    fill.value.color.color = ACS_Ycbcr{view.u8_at(at + 0x0C), view.u8_at(at + 0x0D), view.u8_at(at + 0x0E)};
  }
  isotherm.fill = fill_from_record(fill);
  return isotherm;
}

}  // namespace

std::vector<uint8_t> encode_isotherm_record(const ACS_Isotherms_& collection) {
  ByteWriter out(ByteOrder::little);
  for (const uint8_t c : kMagic) out.u8(c);
  out.u16(kLayoutVersion);
  out.u16(kHeaderSize);
  out.u32(static_cast<uint32_t>(collection.items.size()));
  out.u32(0);
  for (const auto& item : collection.items) {
    const IsothermFill& fill = item->fill;
    const bool palette = fill.type == ACS_FILLMODE_PALETTE;
    out.u16(palette ? kPaletteEntrySize : kEntrySize);
    out.u16(static_cast<uint16_t>(item->type.type));
    out.u32(static_cast<uint32_t>(item->id));
    out.u16(static_cast<uint16_t>(fill.type));
    out.u16(static_cast<uint16_t>(palette ? 0 : fill.blending));
    put_color(out, palette ? render::Ycbcr8{} : fill.color);
    out.zeros(1);
    for (const double value : values_of(item->type)) out.f64(value);
    out.zeros(kEntrySize - 0x28);
    if (palette)
      for (const auto& color : fill.palette) put_color(out, color);
  }
  return out.take();
}

std::vector<ACS_Isotherm_> decode_isotherm_record(std::span<const uint8_t> record) {
  std::vector<ACS_Isotherm_> isotherms;
  const ByteView view(record, ByteOrder::little);
  if (!view.contains(0, kHeaderSize) || !view.starts_with(kMagic) || view.u16_at(4) != kLayoutVersion)
    return isotherms;
  const uint64_t header_size = view.u16_at(6);
  if (header_size < kHeaderSize) return isotherms;
  // Every entry takes at least kEntrySize bytes, which bounds the count.
  const uint64_t count = std::min<uint64_t>(view.u32_at(8), record.size() / kEntrySize);
  uint64_t at = header_size;
  for (uint64_t i = 0; i < count; ++i) {
    if (!view.contains(at, 2)) break;
    const uint16_t size = view.u16_at(at);
    if (size < kEntrySize || !view.contains(at, size)) break;
    try {
      isotherms.push_back(decode_entry(view, at, size));
    } catch (const EngineError&) {
      // An entry this engine cannot take is left out; the others stay.
    } catch (const FormatError&) {
    }
    at += size;
  }
  return isotherms;
}

}  // namespace quarn::isotherm
