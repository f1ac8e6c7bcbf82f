// Isotherm types and fills as the interface lays them out, and the handles
// of isotherms, which are the engine's own objects (api/handle_cast.h).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "api/code_table.h"
#include "api/handle_cast.h"
#include "atlas_c_sdk.h"
#include "isotherm/isotherm_collection.h"

struct ACS_ListIsotherm_ {
  std::vector<std::shared_ptr<quarn::isotherm::Isotherm>> items;
};

namespace quarn {

std::span<const CodePair<isotherm::IsothermKind>> isotherm_kind_codes() noexcept;
std::span<const CodePair<isotherm::FillKind>> fill_kind_codes() noexcept;
std::span<const CodePair<isotherm::BlendingMode>> blending_mode_codes() noexcept;

// Temperatures are taken as degrees Celsius, whatever unit they name. Throws
// EngineError(ErrorCode::invalid_argument) for an unsupported type code.
isotherm::IsothermType isotherm_type_from_interface(const ACS_Isotherm_Type& type);
// Temperatures marked Celsius and valid.
ACS_Isotherm_Type to_interface(const isotherm::IsothermType& type) noexcept;

// A palette fill's `colors` points to kFillPaletteSize ACS_Ycbcr entries,
// coldest first, which are copied. Throws EngineError(ErrorCode::invalid_argument)
// for an unknown fill type or blending mode, or a palette fill without colours.
isotherm::IsothermFill isotherm_fill_from_interface(const ACS_Isotherm_FillMode& fill);
// A palette fill's `colors` points into `fill`, valid while it lives.
ACS_Isotherm_FillMode to_interface(const isotherm::IsothermFill& fill) noexcept;

QUARN_HANDLE_IS_OBJECT(ACS_Isotherms, isotherm::Collection)
QUARN_HANDLE_IS_OBJECT(ACS_Isotherm, isotherm::Isotherm)

}  // namespace quarn
