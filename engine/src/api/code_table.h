// A table of the engine's enum values against the interface's numbers, read
// both ways, so a mapping is written once per type.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quarn {

template <typename Value>
struct CodePair {
  Value value;
  int32_t code;
};

template <typename Value>
std::optional<Value> value_of_code(std::span<const CodePair<Value>> table, int32_t code) noexcept {
  for (const auto& pair : table)
    if (pair.code == code) return pair.value;
  return std::nullopt;
}

// Every value is in its table; -1 would only show a table that lost a row.
template <typename Value>
int32_t code_of_value(std::span<const CodePair<Value>> table, Value value) noexcept {
  for (const auto& pair : table)
    if (pair.value == value) return pair.code;
  return -1;
}

}  // namespace quarn
