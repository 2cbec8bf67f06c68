// Mutating and morphing blocks through their parameter maps: every result inside the ranges and
// value lists, locks kept, the same seed giving the same result; morph ends equal to their
// sounds; only changed values sent; one undo step that the simulated instrument follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/SysexCodec.h"
#include "library/SoundMutation.h"
#include "midi/MidiTestDoubles.h"
#include "params/Arpeggio.h"
#include "params/MfxCatalogue.h"
#include "params/ParameterGroups.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
namespace {

// Bytes a mutation never touches: names, hidden bytes, references.
bool NeverMutated(const ParameterSpec& lead) {
  // The six text rules listed here belong to bytes a mutation must leave alone. Every other rule
  // falls to false.
  switch (lead.rule) {
    case TextRule::Hidden:
    case TextRule::Name:
    case TextRule::ToneSource:
    case TextRule::PartReference:
    case TextRule::DrumSource:
    case TextRule::PartType: return true;
    default: return false;
  }
}

// Every byte valid by the map, the multi-effect's parameters inside its type's ranges, and an
// arpeggio motif and beat pattern its style offers.
::testing::AssertionResult Sound(MapKind kind, const ByteString& block) {
  // InvalidOffsets lists the offsets the map rejects, and the first one is reported.
  const auto invalid = InvalidOffsets(kind, block);
  if (!invalid.empty()) return ::testing::AssertionFailure() << "byte " << invalid.front() << " out of range";
  const auto map = ParameterMapOf(kind);
  for (const ParameterSpec& p : map) {
    // Only the lead byte of a multi-effect entry is examined, since that byte holds the type. The
    // type's parameters follow at offsets 1 through MfxParameterCount(type).
    if (p.rule != TextRule::Mfx || p.lead != p.offset) continue;
    const int type = block[p.offset];
    // Only each parameter's maximum is checked, against the type's descriptor.
    for (int j = 1; j <= MfxParameterCount(type); ++j)
      if (block[p.offset + static_cast<std::size_t>(j)] > MfxParameterDescriptor(type, j)->maximum)
        return ::testing::AssertionFailure() << "MFX parameter " << j << " above its maximum";
  }
  // The performance common block must also hold a motif and a beat pattern that the selected
  // arpeggio style offers.
  if (kind == MapKind::PerformanceCommon) {
    const auto motifs = OfferedMotifs(block[kCommonArpStyleOffset]);
    const auto beats = OfferedBeatPatterns(block[kCommonArpStyleOffset]);
    if (std::find(motifs.begin(), motifs.end(), block[kCommonArpMotifOffset]) == motifs.end())
      return ::testing::AssertionFailure() << "motif not offered by the style";
    if (std::find(beats.begin(), beats.end(), block[kCommonArpBeatPatternOffset]) == beats.end())
      return ::testing::AssertionFailure() << "beat pattern not offered by the style";
  }
  return ::testing::AssertionSuccess();
}

// Bytes in a locked group must not change. A non-empty only-list restricts mutation to the groups
// it names, and an empty one allows every group.
struct KindCase {
  MapKind kind;
  std::vector<std::string> locked;
  std::vector<std::string> only;
};

// The table covers each block kind with no restriction, and for some kinds with locks or an
// only-list. Multi-effect type and parameters get their own entries, since a type change pulls the
// parameters along.
const KindCase kKindCases[] = {
    {MapKind::Tone, {}, {}},
    {MapKind::Tone, {"Filter", "MFX Type"}, {}},
    {MapKind::Tone, {}, {"MFX Type", "MFX"}},
    {MapKind::PerformanceCommon, {}, {}},
    {MapKind::PerformanceCommon, {"Chorus", "Arpeggio"}, {}},
    {MapKind::PerformanceCommon, {}, {"Arpeggio"}},
    {MapKind::Part, {"Tuning"}, {}},
    {MapKind::DrumCommon, {}, {}},
    {MapKind::DrumPitch, {}, {}},
    {MapKind::DrumPan, {}, {}},
};

// A byte with no group is never allowed to change. A locked group is refused. If there is an
// only-list, the group must be on it.
bool Allowed(const KindCase& c, std::size_t offset) {
  const std::string group(ParameterGroupOf(c.kind, offset));
  if (group.empty() || std::count(c.locked.begin(), c.locked.end(), group) > 0) return false;
  return c.only.empty() || std::count(c.only.begin(), c.only.end(), group) > 0;
}

TEST(Mutate, StaysInsideEveryRangeAndKeepsLockedAndFixedBytes) {
  for (const KindCase& c : kKindCases) {
    const auto map = ParameterMapOf(c.kind);
    // Amounts 0, 10, 60 and 100 are checked. Amount 0 must give back the start unchanged.
    for (const int amount : {0, 10, 60, 100}) {
      for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " amount " << amount << " seed " << seed);
        // Start from the initial block or from a mutation of it, so starts vary.
        const ByteString start =
            seed % 2 ? InitialBlock(c.kind) : MutateBlock(c.kind, InitialBlock(c.kind), MutateSettings{100, seed + 1000, {}, {}});
        const MutateSettings settings{amount, seed, c.locked, c.only};
        const ByteString out = MutateBlock(c.kind, start, settings);
        // The same settings and start must give the same bytes, so mutation depends only on the
        // seed.
        ASSERT_EQ(out, MutateBlock(c.kind, start, settings)) << "same seed, same result";
        ASSERT_TRUE(Sound(c.kind, out));
        if (amount == 0) {
          ASSERT_EQ(out, start);
        }
        for (std::size_t k = 0; k < map.size(); ++k) {
          if (out[k] == start[k]) continue;
          // A value spanning several bytes is judged by its lead byte's spec, found through
          // map[k].lead.
          const ParameterSpec& lead = map[map[k].lead];
          ASSERT_FALSE(NeverMutated(lead)) << "byte " << k;
          // A new multi-effect type resets the parameters after it, which lie in their own group.
          const bool mfxReset = lead.rule == TextRule::Mfx && out[lead.offset] != start[lead.offset];
          // A byte outside the allowed groups may change only as a reset of multi-effect
          // parameters. That happens after the type changed, and only when the type's own group
          // was allowed.
          ASSERT_TRUE(Allowed(c, k) || (mfxReset && Allowed(c, lead.offset))) << "locked byte " << k << " changed";
          // A number moves at most `amount` % of its range.
          if (lead.rule == TextRule::Signed || lead.rule == TextRule::Number) {
            // The bound is (max - min) * amount / 100 + 1 in integer arithmetic. For example, a
            // range of 0 to 127 at amount 10 gives 1270 / 100 + 1 = 13, and the + 1 allows one
            // step of rounding.
            ASSERT_LE(std::abs(out[k] - start[k]), (lead.max - lead.min) * amount / 100 + 1) << "byte " << k;
          }
        }
      }
    }
  }
}

TEST(Mutate, SeedsAndAmountsMatter) {
  const ByteString tone = InitialBlock(MapKind::Tone);
  std::set<ByteString> results;
  int farMoves = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    results.insert(MutateBlock(MapKind::Tone, tone, MutateSettings{50, seed, {}, {}}));
    const ByteString wild = MutateBlock(MapKind::Tone, tone, MutateSettings{100, seed, {}, {}});
    const ByteString mild = MutateBlock(MapKind::Tone, tone, MutateSettings{5, seed, {}, {}});
    // The comparison adds 1 for each seed whose cutoff moved by more than 32 at amount 100.
    farMoves += std::abs(wild[kToneCutoffOffset] - tone[kToneCutoffOffset]) > 32;
    // At amount 5 the cutoff may drift at most 7 from the initial value.
    EXPECT_LE(std::abs(mild[kToneCutoffOffset] - tone[kToneCutoffOffset]), 7);
  }
  // Twenty seeds at amount 50 must give twenty distinct tones, since the set keeps one of each.
  EXPECT_EQ(results.size(), 20u) << "every seed gives its own tone";
  EXPECT_GE(farMoves, 5) << "at 100 % the cutoff reaches far across its range";
}

// With the same seed and amount, locking "LFO" keeps its bytes and leaves every other byte equal
// to the unlocked result. So a lock must not shift the random draws of the other groups.
TEST(Mutate, LockingOneGroupLeavesTheOthersAsTheyWouldBe) {
  const ByteString tone = InitialBlock(MapKind::Tone);
  const ByteString free = MutateBlock(MapKind::Tone, tone, MutateSettings{70, 9, {}, {}});
  const ByteString locked = MutateBlock(MapKind::Tone, tone, MutateSettings{70, 9, {"LFO"}, {}});
  for (std::size_t k = 0; k < tone.size(); ++k) {
    if (ParameterGroupOf(MapKind::Tone, k) == "LFO")
      EXPECT_EQ(locked[k], tone[k]) << k;
    else
      EXPECT_EQ(locked[k], free[k]) << k;
  }
  // Without this check, the test would pass trivially if seed 9 left the LFO alone.
  EXPECT_NE(free, locked) << "the LFO moved without the lock";
}

// A 10-byte block filled with 5 is not a tone's length, and it must come back as given.
TEST(Mutate, BlockOfTheWrongLengthComesBackUnchanged) {
  const ByteString shortTone(10, 5);
  EXPECT_EQ(MutateBlock(MapKind::Tone, shortTone, MutateSettings{100, 3, {}, {}}), shortTone);
}

// Two different blocks of each kind: B a strong mutation of A with another multi-effect type.
std::pair<ByteString, ByteString> Pair(MapKind kind, std::uint32_t seed) {
  // A is a full mutation of the initial block, and B a full mutation of A with seed + 77, so each
  // seed gives a different pair.
  const ByteString a = MutateBlock(kind, InitialBlock(kind), MutateSettings{100, seed, {}, {}});
  ByteString b = MutateBlock(kind, a, MutateSettings{100, seed + 77, {}, {}});
  return {a, b};
}

// For six block kinds and thirty pairs each, t = 0 and t = 1 must give A and B exactly. All 21
// steps from 0 to 1 must pass the map's validity check.
TEST(Morph, EndsAreTheSoundsByteForByteAndEveryStepIsSound) {
  for (const MapKind kind : {MapKind::Tone, MapKind::PerformanceCommon, MapKind::Part, MapKind::DrumCommon,
                             MapKind::DrumPitch, MapKind::DrumReverb}) {
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
      const auto [a, b] = Pair(kind, seed);
      ASSERT_EQ(MorphBlock(kind, a, b, 0.0), a);
      ASSERT_EQ(MorphBlock(kind, a, b, 1.0), b);
      for (int step = 0; step <= 20; ++step) {
        const ByteString between = MorphBlock(kind, a, b, step / 20.0);
        // An empty list of invalid offsets means every byte of the step is in range.
        ASSERT_EQ(InvalidOffsets(kind, between), std::vector<std::size_t>{}) << "step " << step;
      }
    }
  }
}

// Chorus level goes from 10 to 110, so t = 0.25 gives 10 + 100 * 0.25 = 35, t = 0.49 gives 59 and
// t = 0.8 gives 90. Chorus type is a choice, so it stays 1 below 0.5 and becomes 5 from 0.5 on.
// Tempo goes from 100 to 200, so t = 0.49 gives 149, not a mix of separately morphed bytes.
TEST(Morph, NumbersInterpolateAndChoicesSwitchAtTheMiddle) {
  ByteString a = InitialBlock(MapKind::PerformanceCommon);
  ByteString b = a;
  a[kCommonChorusLevelOffset] = 10;
  b[kCommonChorusLevelOffset] = 110;
  a[kCommonChorusTypeOffset] = 1;
  b[kCommonChorusTypeOffset] = 5;
  // Tempo 100 and 200: a two-byte value, interpolated as one value across the byte boundary.
  const auto tempo = [](int bpm) { return TwoByteBytes(ParameterMapOf(MapKind::PerformanceCommon)[kCommonTempoOffset], bpm).value(); };
  std::copy_n(tempo(100).begin(), 2, a.begin() + kCommonTempoOffset);
  std::copy_n(tempo(200).begin(), 2, b.begin() + kCommonTempoOffset);
  const struct {
    double t;
    int level;
    int chorusType;
    int bpm;
  } cases[] = {{0.25, 35, 1, 125}, {0.49, 59, 1, 149}, {0.5, 60, 5, 150}, {0.8, 90, 5, 180}};
  for (const auto& c : cases) {
    const ByteString m = MorphBlock(MapKind::PerformanceCommon, a, b, c.t);
    EXPECT_EQ(m[kCommonChorusLevelOffset], c.level) << c.t;
    EXPECT_EQ(m[kCommonChorusTypeOffset], c.chorusType) << c.t;
    // StoredValue decodes both tempo bytes back into one number for the comparison.
    EXPECT_EQ(*StoredValue(MapKind::PerformanceCommon, m, kCommonTempoOffset), c.bpm) << c.t;
  }
}

// With the same type in A and B, a parameter 10 apart lands 5 apart at t = 0.5.
TEST(Morph, MultiEffectParametersInterpolateOnlyWithinOneType) {
  ByteString a = InitialBlock(MapKind::Tone);
  const MfxBlock reverb = InitialMfxBlock(a[kToneMfxOffset]);
  ByteString b = a;
  b[kToneMfxOffset + 1] = static_cast<std::uint8_t>(a[kToneMfxOffset + 1] + 10);
  EXPECT_EQ(MorphBlock(MapKind::Tone, a, b, 0.5)[kToneMfxOffset + 1], a[kToneMfxOffset + 1] + 5);
  // Another type: the whole multi-effect block is A's, then B's.
  const MfxBlock other = InitialMfxBlock((a[kToneMfxOffset] + 1) % kMfxTypeCount);
  std::copy(other.begin(), other.end(), b.begin() + kToneMfxOffset);
  const auto mfxOf = [](const ByteString& tone) {
    return ByteString(tone.begin() + kToneMfxOffset, tone.begin() + kToneMfxOffset + kMfxBlockSize);
  };
  // With different types, the whole multi-effect block switches as one choice: A's at 0.45 and B's
  // at 0.55.
  EXPECT_EQ(mfxOf(MorphBlock(MapKind::Tone, a, b, 0.45)), mfxOf(a));
  EXPECT_EQ(mfxOf(MorphBlock(MapKind::Tone, a, b, 0.55)), other);
  // The copy above relies on InitialMfxBlock having exactly kMfxBlockSize bytes.
  EXPECT_EQ(reverb.size(), kMfxBlockSize);
}

// ChangedPatches gives one patch per changed value, in offset order. A two-byte value goes as a
// single patch at its lead offset carrying both bytes, even when only one byte changed.
TEST(ChangedPatches, OnePatchPerChangedValue) {
  const ByteString a = InitialBlock(MapKind::PerformanceCommon);
  EXPECT_TRUE(ChangedPatches(MapKind::PerformanceCommon, a, a).empty());
  ByteString b = a;
  b[kCommonChorusLevelOffset] = 99;
  // Wrapping at 128 keeps the changed low tempo byte within seven bits.
  b[kCommonTempoOffset + 1] = static_cast<std::uint8_t>((b[kCommonTempoOffset + 1] + 1) % 128);  // low tempo byte
  b[3] = 'X';                                                                                      // a name character
  const auto patches = ChangedPatches(MapKind::PerformanceCommon, a, b);
  ASSERT_EQ(patches.size(), 3u);
  EXPECT_EQ(patches[0].offset, 3u);
  EXPECT_EQ(patches[0].bytes, ByteString{'X'});
  EXPECT_EQ(patches[1].offset, kCommonChorusLevelOffset);
  // Only the low tempo byte changed, yet the patch starts at the lead and carries both bytes.
  EXPECT_EQ(patches[2].offset, kCommonTempoOffset) << "both tempo bytes go out at the lead";
  EXPECT_EQ(patches[2].bytes, ByteString(b.begin() + kCommonTempoOffset, b.begin() + kCommonTempoOffset + 2));
  // A B of the wrong length yields no patches at all.
  EXPECT_TRUE(ChangedPatches(MapKind::PerformanceCommon, a, ByteString(4, 0)).empty());
}

// The editing model wired to the simulated instrument: what the model sends reaches it.
struct WithInstrument : ::testing::Test {
  WithInstrument() {
    out.forward = [this](const ByteString& bytes) { sim.Receive(bytes, Micros{0}); };
  }
  SimulatedInstrument sim;
  Instrument inst{sim.Memory()};
  test::RecordingOutput out;
  EditModel model{inst, out};
};

// Each case mutates one target twice from the same start. Every mutation must be one undo step,
// with model and instrument equal after each one. When the type cannot move, exactly one message
// per changed value must go out.
TEST_F(WithInstrument, MutationIsOneUndoStepTheInstrumentFollows) {
  // typeMoves: the multi-effect type may change, after which the instrument resets the
  // parameters itself and the model sends the type alone first.
  const struct {
    MutateSound sound;
    std::vector<std::string> locked;
    bool typeMoves;
  } cases[] = {
      {MutateSound::Tone, {"MFX Type"}, false},
      {MutateSound::Mfx, {"MFX"}, true},
      {MutateSound::Mfx, {}, true},
      {MutateSound::Performance, {"MIDI", "MFX Type"}, false},
      {MutateSound::DrumKit, {"MFX Type"}, false},
      {MutateSound::Arpeggio, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sound));
    const MutateTarget target = MutateTargetOf(c.sound, 2, 1);
    const auto start = TargetBlocks(model, target);
    const std::size_t steps = model.UndoCount();
    // Seeds 4 and 5 each mutate the saved start, not the previous result, so seed - 3 gives the 1
    // and then 2 extra undo steps expected.
    for (std::uint32_t seed : {4u, 5u}) {
      // previous is what the model held before this mutation, so seed 5's changed values are
      // counted against seed 4's result.
      const auto previous = TargetBlocks(model, target);
      out.sysex.clear();
      ASSERT_TRUE(ApplyMutation(model, target, start, MutateSettings{100, seed, c.locked, {}}, nullptr));
      EXPECT_EQ(model.UndoCount(), steps + (seed - 3)) << "one step per mutation";
      std::size_t changedValues = 0;
      for (std::size_t i = 0; i < target.blocks.size(); ++i) {
        const BlockRef& block = target.blocks[i];
        // Every block the model holds must equal the simulator's memory, which proves the messages
        // reached it.
        EXPECT_EQ(model.Block(block), *BlockData(sim.Memory(), block)) << "block " << i;
        changedValues += ChangedPatches(MapKindOf(block), previous[i], model.Block(block)).size();
      }
      EXPECT_GT(changedValues, 0u);
      // A moved type goes out alone first and the instrument resets the parameters itself, so the
      // message count need not match the changed values.
      if (!c.typeMoves) {
        EXPECT_EQ(out.sysex.size(), changedValues) << "only the changed values go out";
      }
    }
    if (c.sound == MutateSound::Mfx) {
      const ByteString& held = model.Block(target.blocks[0]);
      EXPECT_NE(held[kCommonMfxOffset], start[0][kCommonMfxOffset]) << "seed 5 picks another type";
    }
    // Two undos, one per mutation, must bring back the start in the model and on the instrument.
    model.Undo();
    model.Undo();
    EXPECT_EQ(TargetBlocks(model, target), start);
    for (std::size_t i = 0; i < target.blocks.size(); ++i)
      EXPECT_EQ(*BlockData(sim.Memory(), target.blocks[i]), start[i]) << "the instrument holds the start again";
  }
}

// The instrument sets a new type's initial values by itself and the old type's again on undo:
// parameters equal before and after the type change must still come back on the instrument.
TEST_F(WithInstrument, NewMultiEffectTypeAndItsUndoLeaveTheInstrumentEqualToTheImage) {
  const MutateTarget target = MutateTargetOf(MutateSound::Mfx, 0, 0, MfxOwner::Tone);
  const BlockRef tone = target.blocks[0];
  // Locking the "MFX" group leaves the type as the only thing seed 8 can change.
  const MutateSettings typeOnly{100, 8, {"MFX"}, {}};
  ByteString start = model.Block(tone);
  // Running the same mutation ahead of time reveals the new type, so the start can be prepared for
  // it.
  const int newType = MutateBlock(MapKind::Tone, start, typeOnly)[kToneMfxOffset];
  ASSERT_NE(newType, start[kToneMfxOffset]);
  // The old type with the new type's initial parameters: the mutation leaves them as they are.
  const MfxBlock initial = InitialMfxBlock(newType);
  // Element 0 of the initial block is the type, so copying from element 1 keeps the old type and
  // takes the new type's initial parameters.
  std::copy(initial.begin() + 1, initial.end(), start.begin() + kToneMfxOffset + 1);
  ASSERT_NE(start, model.Block(tone));
  // The prepared start is installed as its own step, so the mutation's undo returns to it rather
  // than to the buffer's first contents.
  ASSERT_TRUE(model.ReplaceBlock(tone, start, nullptr, "Start"));
  // The mutation changes the type byte only. The instrument resets the parameters to the new
  // type's initial values, which the image already holds.
  ASSERT_TRUE(ApplyMutation(model, target, {start}, typeOnly, nullptr));
  EXPECT_EQ(model.Block(tone)[kToneMfxOffset], newType);
  EXPECT_EQ(*BlockData(sim.Memory(), tone), model.Block(tone));
  // On undo the instrument sets the old type's initial values. The parameters, unchanged in the
  // model, must still be sent for the instrument to match start.
  model.Undo();
  EXPECT_EQ(model.Block(tone), start);
  EXPECT_EQ(*BlockData(sim.Memory(), tone), start);
}

TEST_F(WithInstrument, OneMorphStepSendsOnlyTheChangedValues) {
  const BlockRef tone{BlockKind::PartTone, 0, 0};
  const auto [a, b] = Pair(MapKind::Tone, 12);
  // A first write at t = 0.30 sets the model to a known point before the step being measured.
  ASSERT_TRUE(WriteChangedBytes(model, tone, MorphBlock(MapKind::Tone, a, b, 0.30), nullptr, "Morph"));
  const ByteString before = model.Block(tone);
  // Clearing the record leaves only the messages of the 0.35 step.
  out.sysex.clear();
  const ByteString next = MorphBlock(MapKind::Tone, a, b, 0.35);
  ASSERT_TRUE(WriteChangedBytes(model, tone, next, nullptr, "Morph"));
  const auto patches = ChangedPatches(MapKind::Tone, before, next);
  ASSERT_FALSE(patches.empty());
  ASSERT_EQ(out.sysex.size(), patches.size());
  for (std::size_t i = 0; i < patches.size(); ++i)
    EXPECT_EQ(out.sysex[i], BuildDt1(kDefaultDeviceId, AddressOf(tone, static_cast<std::uint8_t>(patches[i].offset)),
                                     patches[i].bytes));
  EXPECT_EQ(model.Block(tone), next);
  EXPECT_EQ(*BlockData(sim.Memory(), tone), next);
}

}  // namespace
}  // namespace patchora
