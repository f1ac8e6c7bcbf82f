// Isotherm collection, isotherms and the YCbCr colour conversion through the
// C interface.
#include <memory>

#include "api/api_guard.h"
#include "api/isotherm_codes.h"
#include "api/thermal_image_object.h"
#include "isotherm/image_isotherms.h"
#include "render/ycbcr.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

extern "C" {

// Gives C callers access to an image's isotherm collection and to the isotherms in it, and
// converts single colours between RGB and YCbCr. A collection handle comes from the image, and
// isotherm handles come from adding to the collection or from a list of its items. Handles are
// engine objects under another type, so object_of and handle_of only cross the boundary. Work that
// can throw runs inside guarded, which is given the value to return on failure. Types and fills
// are translated on the way in and out by the functions of api/isotherm_codes.h.
ACS_API ACS_Isotherms* ACS_ThermalImage_getIsotherms(ACS_ThermalImage* image) {
  return guarded<ACS_Isotherms*>(nullptr, [&] {
    auto& target = require(image, "image");
    return quarn::handle_of(&quarn::isotherm::loaded(target.isotherms, target.data));
  });
}

ACS_API size_t ACS_Isotherms_size(const ACS_Isotherms* isotherms) {
  return guarded<size_t>(0, [&] { return require(quarn::object_of(isotherms), "isotherms").items.size(); });
}

// The three pointers are checked before the room, so a NULL type or fill is reported even when the
// collection is full.
ACS_API ACS_Isotherm* ACS_Isotherms_add(ACS_Isotherms* isotherms, const ACS_Isotherm_Type* type,
                                        const ACS_Isotherm_FillMode* fill) {
  return guarded<ACS_Isotherm*>(nullptr, [&] {
    auto& collection = require(quarn::object_of(isotherms), "isotherms");
    const auto& interface_type = require(type, "isotherm type");
    const auto& interface_fill = require(fill, "isotherm fill");
    // The checks in the order callers have always seen them: room, type, fill.
    quarn::isotherm::require_room(collection);
    const auto checked = quarn::isotherm_type_from_interface(interface_type);
    quarn::isotherm::check_type(checked);
    // The fill is converted while the arguments of add are built, so an unknown fill throws before
    // the collection is touched.
    return quarn::handle_of(
        &quarn::isotherm::add(collection, checked, quarn::isotherm_fill_from_interface(interface_fill)));
  });
}

// Copies the shared pointers: the list is a snapshot that later additions and removals do not
// alter, and it keeps its isotherms alive until it is freed.
ACS_API ACS_ListIsotherm* ACS_Isotherms_getAll(ACS_Isotherms* isotherms) {
  return guarded<ACS_ListIsotherm*>(nullptr, [&] {
    auto list = std::make_unique<ACS_ListIsotherm_>();
    list->items = require(quarn::object_of(isotherms), "isotherms").items;
    return list.release();
  });
}

// Without the width test the cast would drop the upper bits: id 4294967296 would become 0 and
// could name another isotherm.
ACS_API void ACS_Isotherms_remove(ACS_Isotherms* isotherms, size_t id) {
  guarded_void([&] {
    auto& collection = require(quarn::object_of(isotherms), "isotherms");
    // Ids are 32 bits: a wider one names no isotherm.
    if (id <= UINT32_MAX) quarn::isotherm::remove(collection, static_cast<uint32_t>(id));
  });
}

ACS_API void ACS_Isotherms_clear(ACS_Isotherms* isotherms) {
  guarded_void([&] { quarn::isotherm::clear(require(quarn::object_of(isotherms), "isotherms")); });
}

ACS_API size_t ACS_ListIsotherm_size(const ACS_ListIsotherm* list) {
  return guarded<size_t>(0, [&] { return require(list, "list").items.size(); });
}

// The handle is borrowed from the list. It must not be freed by itself, and it outlives the list
// only if something else still shares the isotherm.
ACS_API ACS_Isotherm* ACS_ListIsotherm_item(ACS_ListIsotherm* list, size_t index) {
  return guarded<ACS_Isotherm*>(nullptr, [&] {
    auto& items = require(list, "list").items;
    if (index >= items.size()) throw EngineError(quarn::ErrorCode::out_of_range, "list index out of range");
    return quarn::handle_of(items[index].get());
  });
}

ACS_API void ACS_ListIsotherm_free(ACS_ListIsotherm* list) {
  quarn::release(list);
}

ACS_API size_t ACS_Isotherm_getId(const ACS_Isotherm* isotherm) {
  return guarded<size_t>(0, [&] { return require(quarn::object_of(isotherm), "isotherm").id; });
}

// The new type is converted before set_type runs, so a type that cannot be converted leaves the
// isotherm as it was.
ACS_API void ACS_Isotherm_setType(ACS_Isotherm* isotherm, const ACS_Isotherm_Type* type) {
  guarded_void([&] {
    quarn::isotherm::set_type(require(quarn::object_of(isotherm), "isotherm"),
                              quarn::isotherm_type_from_interface(require(type, "isotherm type")));
  });
}

ACS_API void ACS_Isotherm_setFillMode(ACS_Isotherm* isotherm, const ACS_Isotherm_FillMode* fill) {
  guarded_void([&] {
    quarn::isotherm::set_fill(require(quarn::object_of(isotherm), "isotherm"),
                              quarn::isotherm_fill_from_interface(require(fill, "isotherm fill")));
  });
}

ACS_API ACS_Isotherm_Type ACS_Isotherm_getType(const ACS_Isotherm* isotherm) {
  return guarded<ACS_Isotherm_Type>(ACS_Isotherm_Type{}, [&] {
    return quarn::to_interface(require(quarn::object_of(isotherm), "isotherm").type);
  });
}

// A palette fill is returned with `colors` pointing into the isotherm itself, so callers must copy
// the colours if they need them after the isotherm is gone.
ACS_API ACS_Isotherm_FillMode ACS_Isotherm_getFillMode(const ACS_Isotherm* isotherm) {
  return guarded<ACS_Isotherm_FillMode>(ACS_Isotherm_FillMode{}, [&] {
    return quarn::to_interface(require(quarn::object_of(isotherm), "isotherm").fill);
  });
}

ACS_API ACS_Ycbcr ACS_Ycbcr_fromRgb(ACS_Rgb rgb) {
  return guarded<ACS_Ycbcr>(ACS_Ycbcr{}, [&] {
    const auto c = quarn::render::ycbcr_from_rgb({rgb.r, rgb.g, rgb.b});
    return ACS_Ycbcr{c.y, c.cb, c.cr};
  });
}

ACS_API ACS_Rgb ACS_Rgb_fromYcbcr(ACS_Ycbcr ycbcr) {
  return guarded<ACS_Rgb>(ACS_Rgb{}, [&] {
    const auto c = quarn::render::rgb_from_ycbcr({ycbcr.y, ycbcr.cb, ycbcr.cr});
    return ACS_Rgb{c.r, c.g, c.b};
  });
}

}  // extern "C"
