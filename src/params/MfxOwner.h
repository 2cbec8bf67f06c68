#pragma once
// The three owners of a multi-effect the multi-effects editor works for, and where each one
// holds its MFX block: the performance common, the tone of the current part, block 0 of the
// current temporary drum kit.
#include <cstddef>
#include <string>

#include "core/SysexAddress.h"

namespace patchora {

enum class MfxOwner { Performance, Tone, DrumKit };

struct MfxOwnerPlace {
  BlockRef block;
  std::size_t offset = 0;  // of MFX block byte 0 (the type) inside the owner block
};

// Where the owner's MFX block lies for the current part and the current temporary kit.
MfxOwnerPlace MfxOwnerPlaceOf(MfxOwner owner, int currentPart, int currentDrumKit);

// The owner label: "PERFORMANCE", "TONE", "DRUM KIT 1" / "DRUM KIT 2".
std::string MfxOwnerCaption(MfxOwner owner, int currentDrumKit);

// The offset of the owner's name inside its block (performance 0, tone 4, drum kit 2).
std::size_t MfxOwnerNameOffset(MfxOwner owner);

}  // namespace patchora
