#pragma once
// A generic description of any block: one line per shown parameter, in block order, with the
// label and the text the editors show. Used by the command line and the patch listings.
#include "core/ByteString.h"
#include "params/ParameterLine.h"
#include "params/ParameterMap.h"

namespace patchora {

struct Instrument;

// Hidden bytes give no line; a parameter of several bytes gives one line at its first byte;
// the multi-effect block is described by its own catalogue, its lines moved to the block's
// offsets. References to tones, kits and performances show no names. A block that is not of
// its kind's length gives no lines.
ParameterLines DescribeBlock(MapKind kind, const ByteString& block);
// The same, with the names of tones, user kits and performances taken from `inst`.
ParameterLines DescribeBlock(MapKind kind, const ByteString& block, const Instrument& inst);

}  // namespace patchora
