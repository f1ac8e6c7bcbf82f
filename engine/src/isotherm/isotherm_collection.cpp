/*
 * Keeps the list of isotherms, their ids and the owner pointers through which a changed isotherm
 * marks its collection as modified. New types are checked before anything is touched, and a change
 * that reaches the collection also raises its revision, by which the painter notices that its
 * tables are out of date. Loading replaces the whole list and ends with the modified flag cleared.
 */
#include "isotherm/isotherm_collection.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "isotherm/isotherm_conditions.h"

namespace quarn::isotherm {

Collection::~Collection() {
  // Items are shared and may outlive the collection; with the owner left set, a later set_fill()
  // would write through a dangling pointer.
  for (auto& item : items) item->owner = nullptr;
}
namespace {

// The counter's next id, or once it is spent (ids are 32 bits in the file)
// the smallest free one: at most kMaxIsotherms ids are ever taken.
uint32_t fresh_id(Collection& collection, const std::set<uint32_t>& taken) {
  // UINT32_MAX is still handed out here; the increment then wraps the counter to 0, which sends
  // later calls to the search below.
  if (collection.next_id != 0 && !taken.contains(collection.next_id)) return collection.next_id++;
  uint32_t id = 1;
  while (taken.contains(id)) ++id;
  return id;
}

std::set<uint32_t> ids_of(const Collection& collection) {
  std::set<uint32_t> ids;
  for (const auto& item : collection.items) ids.insert(item->id);
  return ids;
}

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
  isotherm->id = fresh_id(collection, ids_of(collection));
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

void remove(Collection& collection, uint32_t id) {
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
  // Stored ids are kept where unique and not 0; the others get fresh ones.
  std::set<uint32_t> taken;
  std::vector<bool> keeps(stored.size());
  uint32_t highest = 0;
  // The kept ids and the highest one must be known before fresh ids are given, or a fresh id could
  // collide with a stored one further down. Of stored ids 5, 5, 0 only the first 5 is kept.
  for (size_t i = 0; i < stored.size(); ++i) {
    keeps[i] = stored[i].id != 0 && taken.insert(stored[i].id).second;
    highest = std::max(highest, stored[i].id);
  }
  // Stored ids 3 and 7 with a counter of 1 give 8. For UINT32_MAX, highest + 1 would wrap to 0 and
  // max() would keep the old counter, so 0 is set directly.
  collection.next_id = highest == UINT32_MAX ? 0 : std::max<uint32_t>(collection.next_id, highest + 1);
  for (size_t i = 0; i < stored.size(); ++i) {
    auto item = std::make_shared<Isotherm>(std::move(stored[i]));
    // The fresh id joins the taken ones so that the search for a free id cannot return it twice.
    if (!keeps[i]) taken.insert(item->id = fresh_id(collection, taken));
    item->owner = &collection;
    collection.items.push_back(std::move(item));
  }
  collection.loaded = true;
  collection.modified = false;
  ++collection.revision;
}

}  // namespace quarn::isotherm
