/*
 * Makes sure the performance common block and all sixteen part blocks of the edit buffer have
 * their full size. Any block of another size is stored again from its initial record, with the
 * caller as origin; whole blocks are left as they are.
 */
#include "editors/performance/PerformanceBlocks.h"

#include "core/BlockSizes.h"
#include "core/InitialRecords.h"
#include "core/SysexAddress.h"

namespace patchora {

void FillEmptyPerformanceBlocks(EditModel& model, Origin origin) {
  const BlockRef common{BlockKind::PerformanceCommon};
  if (model.Block(common).size() != BlockSize(common)) model.StoreBlock(common, InitialPerformanceCommon(), origin);
  for (int p = 0; p < kPartCount; ++p) {
    const BlockRef part{BlockKind::Part, p, 0};
    if (model.Block(part).size() != BlockSize(part)) model.StoreBlock(part, InitialPart(), origin);
  }
}

}  // namespace patchora
