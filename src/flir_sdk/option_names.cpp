/*
 * Turns typed names into enumerators and back by comparing folded spellings, in which only
 * lower-cased letters and digits are left. Distributions and fusion modes are looked up in the
 * local tables through find(), while palettes are looked up in the shared rules table and
 * converted with from_rules. The list functions join names from those same tables, so a row added
 * to a table is accepted and listed together.
 */
#include "flir_sdk/option_names.h"

#include <array>
#include <cctype>
#include <string_view>

#include "flir_sdk/palette_names.h"
#include "rules/palette_names.h"

namespace flir_sdk {
namespace {

template <typename Value>
struct Name {
  std::string_view shown;  // the name listed in errors
  std::string_view alias;  // another accepted spelling, or empty
  Value value;
};

constexpr std::array<Name<ColorDistributionMode>, 9> kDistributions = {{
    {"signal_linear", "", ColorDistributionMode::SIGNAL_LINEAR},
    {"temperature_linear", "", ColorDistributionMode::TEMPERATURE_LINEAR},
    {"histogram_equalization", "", ColorDistributionMode::HISTOGRAM_EQUALIZATION},
    {"plateau_histogram_eq", "", ColorDistributionMode::PLATEAU_HISTOGRAM_EQ},
    {"dde", "", ColorDistributionMode::DDE},
    {"entropy", "", ColorDistributionMode::ENTROPY},
    {"ade", "", ColorDistributionMode::ADE},
    {"fsx", "", ColorDistributionMode::FSX},
    {"lce", "", ColorDistributionMode::LCE},
}};

// The shown name is what render_mode_name returns and the list prints; the alias is only accepted
// as input. Row order is the order of the printed list.
constexpr std::array<Name<FusionMode>, 5> kModes = {{
    {"thermal", "thermal_only", FusionMode::THERMAL_ONLY},
    {"visual", "visual_only", FusionMode::VISUAL_ONLY},
    {"pip", "picture_in_picture", FusionMode::PICTURE_IN_PICTURE},
    {"msx", "", FusionMode::MSX},
    {"blending", "", FusionMode::BLENDING},
}};

// Both "Rainbow HC" and "rainbow_hc" become "rainbowhc". The loop variable is unsigned because
// std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes.
std::string folded(std::string_view text) {
  std::string out;
  for (const unsigned char c : text)
    if (std::isalnum(c)) out += static_cast<char>(std::tolower(c));
  return out;
}

template <typename Value, size_t N>
std::optional<Value> find(const std::array<Name<Value>, N>& table, const std::string& name) {
  const std::string wanted = folded(name);
  // Input made only of separators, such as "--", folds to nothing and is refused before any row is
  // compared.
  if (wanted.empty()) return std::nullopt;
  for (const auto& row : table) {
    // The first matching row wins, so two rows must not fold to the same text.
    // "Picture-in-Picture" folds to "pictureinpicture", misses "pip" and matches that row's alias.
    if (folded(row.shown) == wanted || (!row.alias.empty() && folded(row.alias) == wanted)) return row.value;
    if (folded(flir_sdk::to_string(row.value)) == wanted) return row.value;
  }
  return std::nullopt;
}

template <typename Value, size_t N>
std::string listed(const std::array<Name<Value>, N>& table) {
  std::string out;
  for (const auto& row : table) {
    if (!out.empty()) out += ", ";
    out += row.shown;
  }
  return out;
}

}  // namespace

std::optional<PalettePreset> palette_from_name(const std::string& name) {
  const std::string wanted = folded(name);
  if (wanted.empty()) return std::nullopt;
  for (const quarn::rules::PaletteNames& row : quarn::rules::kPaletteNames) {
    // An empty alias means the row has none, hence the check before it is folded.
    if (folded(row.stored) == wanted || folded(row.display) == wanted ||
        (!row.stored_alias.empty() && folded(row.stored_alias) == wanted))
      return flir_sdk::from_rules(row.preset);
  }
  return std::nullopt;
}

std::optional<ColorDistributionMode> distribution_from_name(const std::string& name) {
  return find(kDistributions, name);
}

std::optional<FusionMode> render_mode_from_name(const std::string& name) {
  return find(kModes, name);
}

std::string unit_letter(TemperatureUnit unit) {
  switch (unit) {
    case TemperatureUnit::FAHRENHEIT:
      return "F";
    case TemperatureUnit::KELVIN:
      return "K";
    // Celsius leaves the switch for the shared return, which also gives "C" for a value outside
    // the enumerators.
    case TemperatureUnit::CELSIUS:
      break;
  }
  return "C";
}

std::string render_mode_name(FusionMode mode) {
  for (const auto& row : kModes)
    if (row.value == mode) return std::string(row.shown);
  return flir_sdk::to_string(mode);
}

std::string palette_name_list() {
  std::string out;
  for (const quarn::rules::PaletteNames& row : quarn::rules::kPaletteNames) {
    if (!out.empty()) out += ", ";
    out += row.stored;
  }
  return out;
}
std::string distribution_name_list() {
  return listed(kDistributions);
}
std::string render_mode_name_list() {
  return listed(kModes);
}

}  // namespace flir_sdk
