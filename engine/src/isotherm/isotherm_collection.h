// An image's isotherms: in order of painting (later ones paint over earlier
// ones), each with an id unique within the image that never changes and is
// never given again after a removal.
//
// Handles: ACS_Isotherms_add returns the collection's own object, valid until
// the isotherm is removed or the image freed. A list (ACS_ListIsotherm_)
// shares ownership of its items, so a list's handles stay valid until the
// list is freed even when the isotherms leave the collection meanwhile;
// changing such a detached isotherm changes nothing the image shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "atlas_c_sdk.h"
#include "isotherm/isotherm_fill.h"
#include "isotherm/isotherm_painter.h"

struct ACS_Isotherms_;

struct ACS_Isotherm_ {
  size_t id = 0;
  ACS_Isotherm_Type type{};  // checked and completed (isotherm_conditions.h), Celsius
  quarn::isotherm::IsothermFill fill;
  ACS_Isotherms_* owner = nullptr;  // nullptr once removed
};

struct ACS_Isotherms_ {
  ACS_Isotherms_() = default;
  ACS_Isotherms_(const ACS_Isotherms_&) = delete;
  ACS_Isotherms_& operator=(const ACS_Isotherms_&) = delete;
  ~ACS_Isotherms_();

  std::vector<std::shared_ptr<ACS_Isotherm_>> items;
  size_t next_id = 1;
  bool loaded = false;    // read from the file's isotherm record
  bool modified = false;  // changed since then (saving writes the record anew)
  uint64_t revision = 1;  // changes with every change that alters painting
  quarn::isotherm::IsothermPainter painter;
};

struct ACS_ListIsotherm_ {
  std::vector<std::shared_ptr<ACS_Isotherm_>> items;
};

namespace quarn::isotherm {

// More isotherms than anyone can tell apart in one picture; the bound keeps
// painting cheap whatever a file stores.
inline constexpr size_t kMaxIsotherms = 256;

// Throws EngineError(ErrorCode::out_of_range) when the collection holds
// kMaxIsotherms already, and EngineError for a type or fill the isotherm
// cannot take (see check_type and fill_from_record); nothing changes then.
ACS_Isotherm_& add(ACS_Isotherms_& collection, const ACS_Isotherm_Type& type,
                   const ACS_Isotherm_FillMode& fill);
void set_type(ACS_Isotherm_& isotherm, const ACS_Isotherm_Type& type);
void set_fill(ACS_Isotherm_& isotherm, const ACS_Isotherm_FillMode& fill);

// An id no isotherm has: nothing happens.
void remove(ACS_Isotherms_& collection, size_t id);
void clear(ACS_Isotherms_& collection);

// Fills the collection with stored isotherms (the first kMaxIsotherms),
// keeping their ids where they are unique and not 0 (the others get new
// ones). Not a user change.
void load(ACS_Isotherms_& collection, std::vector<ACS_Isotherm_> stored);

}  // namespace quarn::isotherm
