#pragma once
// Mutating and morphing sounds. A mutation moves the parameters of a block at random, by an
// amount, inside each parameter's range and value list, group by group (locked groups stay);
// the same seed, amount and start always give the same result. A morph lies between two blocks
// of one kind: numbers interpolate, choices switch at the middle. Both work on the bytes of one
// block through its parameter map; names, hidden bytes and references to tones and kits are
// never mutated.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "core/SysexAddress.h"
#include "model/EditModel.h"
#include "params/MfxOwner.h"
#include "params/ParameterMap.h"

namespace patchora {

inline constexpr int kMutateAmountMax = 100;

struct MutateSettings {
  int amount = 25;                  // 0-100 %: 0 changes nothing, 100 lets every value go anywhere
  std::uint32_t seed = 1;
  std::vector<std::string> locked;  // group names that stay as they are
  std::vector<std::string> only;    // when not empty, only these groups may change
};

// The block mutated. `blockNumber` tells the blocks of one sound apart, so that the parts of a
// performance do not all move alike. A block of the wrong length comes back unchanged.
// Numbers move by at most `amount` % of their range; a choice (a list entry, a switch, the
// multi-effect type) changes with a chance of `amount` % to another value it may take. A new
// multi-effect type starts its parameters from the type's initial values. The arpeggio's motif
// and beat pattern stay among those its style offers.
ByteString MutateBlock(MapKind kind, const ByteString& block, const MutateSettings& settings, int blockNumber = 0);

// The block at `t` (0..1) between `a` and `b`: t = 0 gives `a` and t = 1 gives `b` byte for
// byte. Numbers (two-byte ones as one value, multi-effect parameters of one type) interpolate
// and round; everything else - choices, switches, names, hidden bytes, references, and a
// multi-effect whose type differs - is `a`'s below the middle and `b`'s from it on. Empty when
// a block is not of its kind's length.
ByteString MorphBlock(MapKind kind, const ByteString& a, const ByteString& b, double t);

// The messages that take a block from `before` to `after`: one patch per changed value, at
// its lead byte (a two-byte value with both bytes, a name character alone), in block order.
// Empty when nothing differs or the lengths are not the kind's.
std::vector<BytePatch> ChangedPatches(MapKind kind, const ByteString& before, const ByteString& after);
// Writes `after` into the block through the model as one undo step named `what`, sending only
// the changed values. A new multi-effect type goes first and alone (the instrument then sets
// the type's initial values itself); the values that differ from those follow. False when the
// lengths do not fit or the model refused a value.
bool WriteChangedBytes(EditModel& model, const BlockRef& block, const ByteString& after, Origin origin,
                       std::string_view what);

// The sounds a mutation works on.
enum class MutateSound { Tone, Mfx, Performance, DrumKit, Arpeggio };

// What one mutation takes: the edit-buffer blocks and which groups may change (empty: all of
// the blocks' groups).
struct MutateTarget {
  std::vector<BlockRef> blocks;
  std::vector<std::string> only;
};
MutateTarget MutateTargetOf(MutateSound sound, int currentPart, int currentDrumKit,
                            MfxOwner mfxOwner = MfxOwner::Performance);
// The group names the window offers for `sound`, in block order.
std::vector<std::string> MutateGroupNames(MutateSound sound);

// Mutates the target's blocks from `start` (one block per target block; a block whose length
// is not its kind's is left out) and writes the changed bytes through `model` as one undo step
// named "Mutate", sent as the changed values. Returns false when nothing could be written.
bool ApplyMutation(EditModel& model, const MutateTarget& target, const std::vector<ByteString>& start,
                   const MutateSettings& settings, Origin origin);
// The target's blocks as the image holds them now.
std::vector<ByteString> TargetBlocks(const EditModel& model, const MutateTarget& target);

}  // namespace patchora
