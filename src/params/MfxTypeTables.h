#pragma once
// The data behind the multi-effect catalogue: one table per MFX type. Read through the
// lookups of MfxCatalogue.h; only the catalogue and its tests look at the tables directly.
#include <array>
#include <span>
#include <string_view>

#include "params/MfxCatalogue.h"

namespace patchora {

struct MfxTypeTable {
  std::string_view name;                     // "00 THROUGH" ... "42 SLICER"
  std::span<const MfxParameter> parameters;  // parameter j (1-12) at index j - 1
};

// Index = type byte.
const std::array<MfxTypeTable, kMfxTypeCount>& MfxTypeTables();

}  // namespace patchora
