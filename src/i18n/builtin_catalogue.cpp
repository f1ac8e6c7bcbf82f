/*
 * Pairs each language code with its entries in catalogue order, where "fi" precedes "de", unlike
 * the Language menu.
 */
#include "i18n/builtin_catalogue.h"

namespace quarn::i18n {

std::array<BuiltinTable, 6> builtin_tables() {
  return {{
      {"en", builtin_entries_en()},
      {"fi", builtin_entries_fi()},
      {"de", builtin_entries_de()},
      {"ja", builtin_entries_ja()},
      {"es", builtin_entries_es()},
      {"fr", builtin_entries_fr()},
  }};
}

}  // namespace quarn::i18n
