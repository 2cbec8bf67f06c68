#pragma once
// A morph between two sounds of one kind: the edit buffer's state when the morph began (A) and
// a stored sound (B: a user or preset location), block by block; only the groups the target
// may change move, the other bytes stay A's.
#include <optional>
#include <string>
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "library/SoundMutation.h"

namespace patchora {

// Where a stored sound lies: a tone bank (0 user, 1-4 preset) and number, a performance bank
// (0 user, 1 preset) and number, or a drum kit record (bank ignored, number 0-21).
struct SoundLocation {
  int bank = 0;
  int number = 0;
};

// The location's blocks in the target's order (a tone for a part tone, a performance's common
// and parts, a kit's five blocks). Empty when a block is not held whole or the location is
// outside the banks.
std::optional<std::vector<ByteString>> StoredSoundBlocks(const Instrument& inst, const MutateTarget& target,
                                                         const SoundLocation& where);
// The name of the location's sound ("" when not held).
std::string StoredSoundName(const Instrument& inst, const MutateTarget& target, const SoundLocation& where);

// The target's blocks at `t` (0..1) from `a` to `b`; bytes outside the target's groups stay
// `a`'s. Empty when the lists do not fit the target.
std::vector<ByteString> MorphSound(const MutateTarget& target, const std::vector<ByteString>& a,
                                   const std::vector<ByteString>& b, double t);

// Writes the morphed blocks through the model, sending only what changed (see WriteChangedBytes).
// Returns the number of messages the values needed, for pacing; -1 when the model refused one.
int WriteSound(EditModel& model, const MutateTarget& target, const std::vector<ByteString>& blocks, Origin origin,
               std::string_view what);

}  // namespace patchora
