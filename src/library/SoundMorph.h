#pragma once
// A morph between two sounds of one kind: the edit buffer's state when the morph began (A) and
// another sound (B: a user or preset location, a file's entry, a library entry), block by
// block; only the groups the target may change move, the other bytes stay A's. Each group
// follows a rule: interpolate, switch at the middle, keep A or take B.
#include <optional>
#include <string>
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "library/CompareSources.h"
#include "library/SoundAB.h"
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

// The kind of sound B is chosen as for the target: a tone, a performance, a drum kit, the
// multi-effect of the target's owner, an arpeggio set.
CompareKind MorphKindOf(const MutateTarget& target);
// A chosen sound's blocks in the target's order; empty when it is not held whole or its
// blocks do not fit the target's.
std::optional<std::vector<ByteString>> SideSoundBlocks(const MutateTarget& target, const CompareSide& side);

// How a parameter group moves from A to B: numbers interpolate (choices still switch at the
// middle), the whole group switches at the middle, stays A's, or is B's from the start.
enum class MorphRule { Interpolate, SwitchAtMiddle, KeepA, TakeB };
inline constexpr MorphRule kMorphRules[] = {MorphRule::Interpolate, MorphRule::SwitchAtMiddle, MorphRule::KeepA,
                                            MorphRule::TakeB};
std::string MorphRuleName(MorphRule rule);
// The rule of each group named; groups not named interpolate.
struct MorphGroupRule {
  std::string group;
  MorphRule rule = MorphRule::Interpolate;
};
using MorphRules = std::vector<MorphGroupRule>;

// The target's blocks at `t` (0..1) from `a` to `b`, each group by its rule; bytes outside the
// target's groups stay `a`'s. A multi-effect's parameters follow the side whose type the
// result has when the types differ. Empty when the lists do not fit the target.
std::vector<ByteString> MorphSound(const MutateTarget& target, const std::vector<ByteString>& a,
                                   const std::vector<ByteString>& b, double t, const MorphRules& rules = {});

// Makes `chosen` (blocks in the target's order) the stored sound A/B switches to for the
// target's blocks; only the target's groups are taken (the multi-effect of a tone, a
// performance's arpeggio), the other bytes stay as stored before. False when `chosen` does
// not fit the target.
bool ChooseStoredSound(SoundReference& reference, const EditModel& model, const MutateTarget& target,
                       const std::vector<ByteString>& chosen);

// Writes the morphed blocks through the model, sending only what changed (see WriteChangedBytes).
// Returns the number of messages the values needed, for pacing; -1 when the model refused one.
int WriteSound(EditModel& model, const MutateTarget& target, const std::vector<ByteString>& blocks, Origin origin,
               std::string_view what);

}  // namespace patchora
