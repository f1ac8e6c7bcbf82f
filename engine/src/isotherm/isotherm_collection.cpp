#include "isotherm/isotherm_collection.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "isotherm/isotherm_conditions.h"

ACS_Isotherms_::~ACS_Isotherms_() {
  for (auto& item : items) item->owner = nullptr;
}

namespace quarn::isotherm {
namespace {

void changed(ACS_Isotherm_& isotherm) {
  if (isotherm.owner == nullptr) return;
  isotherm.owner->modified = true;
  ++isotherm.owner->revision;
}

}  // namespace

ACS_Isotherm_& add(ACS_Isotherms_& collection, const ACS_Isotherm_Type& type,
                   const ACS_Isotherm_FillMode& fill) {
  if (collection.items.size() >= kMaxIsotherms)
    throw EngineError(ErrorCode::out_of_range,
                      "an image holds at most " + std::to_string(kMaxIsotherms) + " isotherms");
  check_type(type);
  auto isotherm = std::make_shared<ACS_Isotherm_>();
  isotherm->fill = fill_from_record(fill);
  isotherm->type = completed(type);
  isotherm->id = collection.next_id++;
  isotherm->owner = &collection;
  collection.items.push_back(isotherm);
  changed(*isotherm);
  return *isotherm;
}

void set_type(ACS_Isotherm_& isotherm, const ACS_Isotherm_Type& type) {
  check_type(type);
  isotherm.type = completed(type);
  changed(isotherm);
}

void set_fill(ACS_Isotherm_& isotherm, const ACS_Isotherm_FillMode& fill) {
  isotherm.fill = fill_from_record(fill);
  changed(isotherm);
}

void remove(ACS_Isotherms_& collection, size_t id) {
  const auto at = std::find_if(collection.items.begin(), collection.items.end(),
                               [id](const auto& item) { return item->id == id; });
  if (at == collection.items.end()) return;
  (*at)->owner = nullptr;
  collection.items.erase(at);
  collection.modified = true;
  ++collection.revision;
}

void clear(ACS_Isotherms_& collection) {
  if (collection.items.empty()) return;
  for (auto& item : collection.items) item->owner = nullptr;
  collection.items.clear();
  collection.modified = true;
  ++collection.revision;
}

void load(ACS_Isotherms_& collection, std::vector<ACS_Isotherm_> stored) {
  clear(collection);
  if (stored.size() > kMaxIsotherms) stored.resize(kMaxIsotherms);
  std::set<size_t> taken;
  for (const auto& isotherm : stored)
    if (isotherm.id != 0) collection.next_id = std::max(collection.next_id, isotherm.id + 1);
  for (auto& isotherm : stored) {
    auto item = std::make_shared<ACS_Isotherm_>(std::move(isotherm));
    if (item->id == 0 || !taken.insert(item->id).second) item->id = collection.next_id++;
    item->owner = &collection;
    collection.items.push_back(std::move(item));
  }
  collection.loaded = true;
  collection.modified = false;
  ++collection.revision;
}

}  // namespace quarn::isotherm
