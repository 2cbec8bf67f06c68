#pragma once
// The messages that send the edit buffer's performance to the instrument as the image holds
// it: one DT1 message per whole block, in the order the instrument takes them. A block the
// image does not hold whole is left out (the instrument keeps its own).
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"

namespace patchora {

// The performance common, then parts 1-16.
std::vector<ByteString> PerformanceBufferMessages(const Instrument& inst);
// Parts 1-16.
std::vector<ByteString> PartBufferMessages(const Instrument& inst);

}  // namespace patchora
