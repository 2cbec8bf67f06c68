#pragma once
// What the performance and part editors do before their copy and paste commands: an empty
// performance common or part block is first replaced by its initial record, so that the
// commands always have whole blocks to offer and to write into.
#include "model/EditModel.h"

namespace patchora {

void FillEmptyPerformanceBlocks(EditModel& model, Origin origin);

}  // namespace patchora
