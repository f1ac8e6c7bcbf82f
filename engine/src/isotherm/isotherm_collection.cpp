#include "isotherm/isotherm_collection.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "isotherm/isotherm_conditions.h"

namespace quarn::isotherm {

Collection::~Collection() {
  for (auto& item : items) item->owner = nullptr;
}
namespace {

void changed(Isotherm& isotherm) {
  if (isotherm.owner == nullptr) return;
  isotherm.owner->modified = true;
  ++isotherm.owner->revision;
}

}  // namespace

void require_room(const Collection& collection) {
  if (collection.items.size() >= kMaxIsotherms)
    throw EngineError(ErrorCode::out_of_range,
                      "an image holds at most " + std::to_string(kMaxIsotherms) + " isotherms");
}

Isotherm& add(Collection& collection, const IsothermType& type, IsothermFill fill) {
  require_room(collection);
  check_type(type);
  auto isotherm = std::make_shared<Isotherm>();
  isotherm->fill = std::move(fill);
  isotherm->type = completed(type);
  isotherm->id = collection.next_id++;
  isotherm->owner = &collection;
  collection.items.push_back(isotherm);
  changed(*isotherm);
  return *isotherm;
}

void set_type(Isotherm& isotherm, const IsothermType& type) {
  check_type(type);
  isotherm.type = completed(type);
  changed(isotherm);
}

void set_fill(Isotherm& isotherm, IsothermFill fill) {
  isotherm.fill = std::move(fill);
  changed(isotherm);
}

void remove(Collection& collection, size_t id) {
  const auto at = std::find_if(collection.items.begin(), collection.items.end(),
                               [id](const auto& item) { return item->id == id; });
  if (at == collection.items.end()) return;
  (*at)->owner = nullptr;
  collection.items.erase(at);
  collection.modified = true;
  ++collection.revision;
}

void clear(Collection& collection) {
  if (collection.items.empty()) return;
  for (auto& item : collection.items) item->owner = nullptr;
  collection.items.clear();
  collection.modified = true;
  ++collection.revision;
}

void load(Collection& collection, std::vector<Isotherm> stored) {
  clear(collection);
  if (stored.size() > kMaxIsotherms) stored.resize(kMaxIsotherms);
  std::set<size_t> taken;
  for (const auto& isotherm : stored)
    if (isotherm.id != 0) collection.next_id = std::max(collection.next_id, isotherm.id + 1);
  for (auto& isotherm : stored) {
    auto item = std::make_shared<Isotherm>(std::move(isotherm));
    if (item->id == 0 || !taken.insert(item->id).second) item->id = collection.next_id++;
    item->owner = &collection;
    collection.items.push_back(std::move(item));
  }
  collection.loaded = true;
  collection.modified = false;
  ++collection.revision;
}

}  // namespace quarn::isotherm
