// User-visible texts: the catalogue lookup, as Qt strings.
#pragma once

#include <QString>
#include <string_view>

#include "i18n/i18n.h"

namespace quarn::viewer {

inline QString ui_text(std::string_view key, const quarn::i18n::NamedArgs& args = {}) {
  return QString::fromStdString(quarn::i18n::t(key, args));
}

}  // namespace quarn::viewer
