// An image's isotherms: in order of painting (later ones paint over earlier
// ones), each with an id unique within the image that never changes and is
// never given again after a removal.
//
// Adding returns the collection's own object, valid until the isotherm is
// removed or the image freed. Lists of isotherms share ownership of their
// items, so an item stays valid until its list is freed even when it leaves
// the collection meanwhile; changing such a detached isotherm changes nothing
// the image shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "isotherm/isotherm_conditions.h"
#include "isotherm/isotherm_fill.h"
#include "isotherm/isotherm_painter.h"

namespace quarn::isotherm {

struct Collection;

struct Isotherm {
  uint32_t id = 0;    // 32 bits in the file's record; unique in its collection
  IsothermType type;  // checked and completed (isotherm_conditions.h)
  IsothermFill fill;
  Collection* owner = nullptr;  // nullptr once removed
};

struct Collection {
  Collection() = default;
  Collection(const Collection&) = delete;
  Collection& operator=(const Collection&) = delete;
  ~Collection();

  std::vector<std::shared_ptr<Isotherm>> items;
  uint32_t next_id = 1;   // 0 once the counter is spent
  bool loaded = false;    // read from the file's isotherm record
  bool modified = false;  // changed since then (saving writes the record anew)
  uint64_t revision = 1;  // changes with every change that alters painting
  IsothermPainter painter;
};

// More isotherms than anyone can tell apart in one picture; the bound keeps
// painting cheap whatever a file stores.
inline constexpr size_t kMaxIsotherms = 256;

// Throws EngineError(ErrorCode::out_of_range) when the collection holds
// kMaxIsotherms already.
void require_room(const Collection& collection);

// Throws like require_room, and EngineError for a type the isotherm cannot
// take (see check_type); nothing changes then.
Isotherm& add(Collection& collection, const IsothermType& type, IsothermFill fill);
void set_type(Isotherm& isotherm, const IsothermType& type);
void set_fill(Isotherm& isotherm, IsothermFill fill);

// An id no isotherm has: nothing happens.
void remove(Collection& collection, uint32_t id);
void clear(Collection& collection);

// Fills the collection with stored isotherms (the first kMaxIsotherms),
// keeping their ids where they are unique and not 0 (the others get new
// ones). Not a user change.
void load(Collection& collection, std::vector<Isotherm> stored);

}  // namespace quarn::isotherm
