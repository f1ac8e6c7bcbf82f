#include "i18n/utf8_validation.h"

#include <cstddef>
#include <cstdint>

namespace quarn::i18n {
namespace {

bool is_continuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte starts and the allowed range of its
// second byte (which rules out overlong forms, surrogates and codes past
// U+10FFFF); 0 for a byte that cannot lead.
struct LeadRule {
  std::size_t length;
  std::uint8_t second_min;
  std::uint8_t second_max;
};

LeadRule rule_for(std::uint8_t lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const LeadRule rule = rule_for(static_cast<std::uint8_t>(bytes[i]));
    if (rule.length == 0 || rule.length > bytes.size() - i) return false;
    if (rule.length > 1) {
      const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
      if (second < rule.second_min || second > rule.second_max) return false;
      for (std::size_t k = 2; k < rule.length; ++k) {
        if (!is_continuation(static_cast<std::uint8_t>(bytes[i + k]))) return false;
      }
    }
    i += rule.length;
  }
  return true;
}

}  // namespace quarn::i18n
