#pragma once
// The multi-effect catalogue: the 43 MFX types, the parameters of each type (label, range,
// text rule, initial value) and the 21-byte MFX block that performances, tones and drum kits
// share: byte 0 the type, bytes 1-12 the parameters, bytes 13-20 reserved (kept and moved
// with the block, never shown).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/ByteString.h"
#include "params/ParameterLine.h"

namespace patchora {

// The 21 bytes of one multi-effect; the same layout in every owner, bank and file.
using MfxBlock = ByteString;

inline constexpr std::size_t kMfxBlockSize = 21;
inline constexpr std::size_t kMfxTypeOffset = 0;
inline constexpr std::size_t kMfxFirstParameterOffset = 1;  // parameter j is block byte j
inline constexpr int kMfxMaxParameters = 12;
inline constexpr int kMfxTypeCount = 43;

// One parameter of an MFX type. Stored values run from 0 to `maximum`.
struct MfxParameter {
  std::string_view label;  // exact caption text, blanks included
  int maximum = 0;
  int textRule = 0;        // rule for MfxValueText
  int initial = 0;         // value when the type is selected
};

// The 43 type names, index = type byte ("00 THROUGH" ... "42 SLICER").
const std::array<std::string_view, kMfxTypeCount>& MfxTypeNames();

// The name of `type`; empty for a type outside 0-42.
std::string_view MfxTypeName(int type);

// How many parameters `type` uses (0-12); 0 for a type outside 0-42.
int MfxParameterCount(int type);

// Parameter `number` (1 to MfxParameterCount(type), equal to its block byte) of `type`;
// nothing for an unknown type or a number the type does not use.
std::optional<MfxParameter> MfxParameterDescriptor(int type, int number);

// The block a freshly selected type starts with: the type, its initial parameter values and
// zeros up to byte 20. A type outside 0-42 yields an empty block.
MfxBlock InitialMfxBlock(int type);

// The type line ("MFX Type") and one line per parameter the block's type uses, labelled and
// shown with its text rule. Offsets are block bytes (0 for the type); a caller describing an
// owner block adds the owner's MFX offset. A block that is not 21 bytes long yields no lines;
// a type byte outside 0-42 yields only the type line, with a text that says so.
ParameterLines DescribeMfxBlock(const ByteString& mfx);

}  // namespace patchora
