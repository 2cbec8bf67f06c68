/*
 * Asks the model to ensure the performance common block, then each of the kPartCount part blocks,
 * all under the caller's origin.
 */
#include "model/PerformanceBlocks.h"

#include "core/BlockSizes.h"

namespace patchora {

void FillEmptyPerformanceBlocks(EditModel& model, Origin origin) {
  model.EnsureBlock(BlockRef{BlockKind::PerformanceCommon}, origin);
  for (int p = 0; p < kPartCount; ++p) model.EnsureBlock(BlockRef{BlockKind::Part, p, 0}, origin);
}

}  // namespace patchora
