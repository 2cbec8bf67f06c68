/*
 * Maps each MFX owner to the block holding its MFX bytes, the offset of those bytes, a caption and
 * the offset of the owner's name. The tone block follows the current part and the drum block the
 * current temporary kit. Performance, and any value not listed, falls out of each switch to the
 * return after it.
 */
#include "params/MfxOwner.h"

#include "core/BlockSizes.h"
#include "params/DrumKitMap.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"

namespace patchora {

MfxOwnerPlace MfxOwnerPlaceOf(MfxOwner owner, int currentPart, int currentDrumKit) {
  switch (owner) {
    case MfxOwner::Tone: return {BlockRef{BlockKind::PartTone, currentPart, 0}, kToneMfxOffset};
    case MfxOwner::DrumKit: return {BlockRef{BlockKind::TempDrumBlock, currentDrumKit, 0}, kDrumMfxOffset};
    case MfxOwner::Performance: break;
  }
  return {BlockRef{BlockKind::PerformanceCommon, 0, 0}, kCommonMfxOffset};
}

std::string MfxOwnerCaption(MfxOwner owner, int currentDrumKit) {
  switch (owner) {
    case MfxOwner::Tone: return "TONE";
    // currentDrumKit counts from 0: kit 0 is captioned DRUM KIT 1.
    case MfxOwner::DrumKit: return "DRUM KIT " + std::to_string(currentDrumKit + 1);
    case MfxOwner::Performance: break;
  }
  return "PERFORMANCE";
}

std::size_t MfxOwnerNameOffset(MfxOwner owner) {
  switch (owner) {
    case MfxOwner::Tone: return kToneNameOffset;
    case MfxOwner::DrumKit: return kDrumNameOffset;
    case MfxOwner::Performance: break;
  }
  return kPerformanceNameOffset;
}

}  // namespace patchora
