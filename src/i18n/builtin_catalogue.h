// The six built-in language tables the catalogue starts with. Each table lists
// the same keys in the same order (ascending code points); every text is
// non-empty and holds the same placeholders as its English text.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quarn::i18n {

struct CatalogueEntry {
  std::string_view key;
  std::string_view text;
};

struct BuiltinTable {
  std::string_view code;
  std::span<const CatalogueEntry> entries;
};

std::span<const CatalogueEntry> builtin_entries_en();
std::span<const CatalogueEntry> builtin_entries_fi();
std::span<const CatalogueEntry> builtin_entries_de();
std::span<const CatalogueEntry> builtin_entries_ja();
std::span<const CatalogueEntry> builtin_entries_es();
std::span<const CatalogueEntry> builtin_entries_fr();

// In catalogue order: en, fi, de, ja, es, fr.
std::array<BuiltinTable, 6> builtin_tables();

}  // namespace quarn::i18n
