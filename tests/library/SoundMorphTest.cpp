// Morphing the edit buffer toward a stored sound: the location's blocks in the target's order,
// the groups a target leaves alone kept, and the ends reached exactly on the instrument.
#include <gtest/gtest.h>

#include "library/SoundMorph.h"
#include "midi/MidiTestDoubles.h"
#include "params/ParameterGroups.h"
#include "params/PerformanceMap.h"
#include "params/MfxCatalogue.h"
#include "params/ToneMap.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
namespace {

// The fixture hands every message the edit model sends straight to the simulated instrument at
// time zero, so a test can compare the model's blocks with what the instrument holds. Members are
// built in declaration order: the simulator first, then the instrument over its memory, then the
// recording output, then the model over both.
struct Morphing : ::testing::Test {
  Morphing() {
    // The forward hook is set in the constructor body, after all members exist, so the lambda's
    // use of the simulator is valid from the first message.
    out.forward = [this](const ByteString& bytes) { sim.Receive(bytes, Micros{0}); };
  }
  // The blocks the target covers as the instrument holds them.
  std::vector<ByteString> Heard(const MutateTarget& target) const {
    // Reads each of the target's blocks from the simulator's memory, in the target's own order, so
    // the result lines up index for index with TargetBlocks.
    std::vector<ByteString> blocks;
    for (const BlockRef& block : target.blocks) blocks.push_back(*BlockData(sim.Memory(), block));
    return blocks;
  }
  SimulatedInstrument sim;
  Instrument inst{sim.Memory()};
  test::RecordingOutput out;
  EditModel model{inst, out};
};

// StoredSoundBlocks gives the blocks of a stored location, given as {bank, index}, in the order of
// the target's blocks. It gives no value for a location outside the stored banks or for a sound
// whose data is empty.
TEST_F(Morphing, StoredBlocksFollowTheTargetAndRefuseWhatIsNotHeld) {
  const MutateTarget performance = MutateTargetOf(MutateSound::Performance, 0, 0);
  const auto user = StoredSoundBlocks(inst, performance, {0, 5});
  ASSERT_TRUE(user.has_value());
  // A performance comes as 17 blocks: its common block first, then the 16 parts in order, so index
  // 16 is part 16.
  ASSERT_EQ(user->size(), 17u);
  EXPECT_EQ((*user)[0], inst.PerformanceBanks[0][5].Common);
  EXPECT_EQ((*user)[16], inst.PerformanceBanks[0][5].Parts[15]);
  const MutateTarget kit = MutateTargetOf(MutateSound::DrumKit, 0, 1);
  const auto userKit = StoredSoundBlocks(inst, kit, {0, 1});
  ASSERT_TRUE(userKit.has_value());
  EXPECT_EQ((*userKit)[3], inst.DrumKits[1].Blocks[3]);
  // kDrumKitCount is one past the last kit index, so this location is refused.
  EXPECT_FALSE(StoredSoundBlocks(inst, kit, {0, kDrumKitCount}).has_value());
  EXPECT_FALSE(StoredSoundBlocks(inst, performance, {2, 0}).has_value()) << "two performance banks only";
  // Emptying the stored tone's data makes the location count as not held.
  inst.ToneBanks[0][9].Data.clear();
  EXPECT_FALSE(StoredSoundBlocks(inst, MutateTargetOf(MutateSound::Tone, 0, 0), {0, 9}).has_value());
}

// Only the bytes whose parameter group is "Arpeggio" may take B's values. Every other byte of the
// performance common block must stay A's, even at t = 1.
TEST_F(Morphing, ArpeggioMorphMovesOnlyTheArpeggio) {
  const MutateTarget arpeggio = MutateTargetOf(MutateSound::Arpeggio, 0, 0);
  const auto a = TargetBlocks(model, arpeggio);
  // B is A mutated at amount 100 with seed 3, with no locked groups and no only-list. This
  // mutation reaches every group, so the morph must do the filtering.
  std::vector<ByteString> b = {MutateBlock(MapKind::PerformanceCommon, a[0], MutateSettings{100, 3, {}, {}})};
  const auto end = MorphSound(arpeggio, a, b, 1.0);
  ASSERT_EQ(end.size(), 1u);
  for (std::size_t k = 0; k < a[0].size(); ++k)
    EXPECT_EQ(end[0][k], ParameterGroupOf(MapKind::PerformanceCommon, k) == "Arpeggio" ? b[0][k] : a[0][k]) << k;
  // Guards against a vacuous pass: the mutation must have moved at least one arpeggio byte.
  EXPECT_NE(end[0], a[0]);
}

// A drag writes a morph position many times, but BeginStep and EndStep fold all of the writes into
// one undo step. The last position, t = 1, must land on the target both in the model and in the
// simulator.
TEST_F(Morphing, ReleasedPositionIsOneStepAndTheEndsReachTheInstrument) {
  const MutateTarget tone = MutateTargetOf(MutateSound::Tone, 1, 0);
  const auto a = TargetBlocks(model, tone);
  ByteString distinct = MutateBlock(MapKind::Tone, a[0], MutateSettings{100, 21, {}, {}});
  const std::vector<ByteString> target{distinct};
  // The undo count is taken before the drag so that exactly one new step can be checked
  // afterwards.
  const std::size_t steps = model.UndoCount();
  model.BeginStep("Morph");  // a drag: every position until the release
  for (int step = 1; step <= 10; ++step)
    ASSERT_GE(WriteSound(model, tone, MorphSound(tone, a, target, step / 10.0), nullptr, "Morph"), 0);
  model.EndStep();
  EXPECT_EQ(model.UndoCount(), steps + 1);
  EXPECT_EQ(TargetBlocks(model, tone), target);
  EXPECT_EQ(Heard(tone), target);
  // A single Undo takes back all ten writes. It also puts A back on the instrument, not only in
  // the model.
  model.Undo();
  EXPECT_EQ(TargetBlocks(model, tone), a);
  EXPECT_EQ(Heard(tone), a);
}

// With rules, KeepA holds A's byte at every t and TakeB holds B's. SwitchAtMiddle gives A below
// 0.5 and B from 0.5 on. Groups without a rule follow the plain morph at the same t.
TEST_F(Morphing, EachGroupFollowsItsRule) {
  const MutateTarget tone = MutateTargetOf(MutateSound::Tone, 0, 0);
  const auto a = TargetBlocks(model, tone);
  // B: every number of A moved, the multi-effect type kept so its parameters may interpolate.
  ByteString far = MutateBlock(MapKind::Tone, a[0], MutateSettings{100, 5, {"MFX Type"}, {}});
  const std::vector<ByteString> b{far};
  const MorphRules rules{{"LFO", MorphRule::KeepA}, {"Filter", MorphRule::TakeB}, {"Envelope", MorphRule::SwitchAtMiddle}};
  // Both ends and 0.5 are included, so the switch is checked on its inclusive side: at exactly 0.5
  // the Envelope bytes are B's.
  for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    const auto morphed = MorphSound(tone, a, b, t, rules);
    const auto plain = MorphSound(tone, a, b, t);
    ASSERT_EQ(morphed.size(), 1u);
    for (std::size_t k = 0; k < a[0].size(); ++k) {
      const std::string_view group = ParameterGroupOf(MapKind::Tone, k);
      std::uint8_t expected = plain[0][k];
      if (group == "LFO") expected = a[0][k];
      if (group == "Filter") expected = b[0][k];
      if (group == "Envelope") expected = t < 0.5 ? a[0][k] : b[0][k];
      EXPECT_EQ(morphed[0][k], expected) << "t " << t << " byte " << k << " group " << group;
    }
  }
  // An empty rule set is the plain morph, whose ends are A and B exactly.
  EXPECT_EQ(MorphSound(tone, a, b, 0.0, {}), a);
  EXPECT_EQ(MorphSound(tone, a, b, 1.0, {}), b);
}

// When A and B hold different multi-effect types, the parameter bytes go wherever the type byte
// goes, whatever rule the "MFX" group is given.
TEST_F(Morphing, AMultiEffectOfAnotherTypeKeepsTheParametersOfTheTypeItHolds) {
  const MutateTarget tone = MutateTargetOf(MutateSound::Tone, 0, 0);
  const auto a = TargetBlocks(model, tone);
  ByteString other = a[0];
  // other starts equal to A, so the loop always runs at least once. It tries seeds until the type
  // byte differs. The only-list confines each mutation to the two multi-effect groups.
  for (std::uint32_t seed = 1; other[kToneMfxOffset] == a[0][kToneMfxOffset]; ++seed)
    other = MutateBlock(MapKind::Tone, a[0], MutateSettings{100, seed, {}, {"MFX Type", "MFX"}});
  const std::vector<ByteString> b{other};
  // The type and every parameter byte after it.
  const auto mfxBytes = [](const ByteString& block) {
    // Copies the type byte and the parameter bytes after it, kMfxBlockSize bytes in all.
    return ByteString(block.begin() + kToneMfxOffset, block.begin() + kToneMfxOffset + kMfxBlockSize);
  };
  // The type taken from B while its parameters would stay A's: they come with B's type.
  const auto typeFromB = MorphSound(tone, a, b, 0.2, {{"MFX Type", MorphRule::TakeB}, {"MFX", MorphRule::KeepA}});
  EXPECT_EQ(mfxBytes(typeFromB[0]), mfxBytes(other));
  // The mirror case: at t = 0.8 A's type is kept, so A's parameters stay despite TakeB.
  const auto typeFromA = MorphSound(tone, a, b, 0.8, {{"MFX Type", MorphRule::KeepA}, {"MFX", MorphRule::TakeB}});
  EXPECT_EQ(mfxBytes(typeFromA[0]), mfxBytes(a[0]));
}

// Each case pairs a target sound with a compared side. fits tells whether the side's blocks can
// serve as B for that target, which holds only when the side's kind is the target's morph kind.
TEST_F(Morphing, BIsAnyComparedSoundWhoseBlocksFitTheTarget) {
  struct Case {
    MutateSound sound;
    CompareKind kind;
    ComparePlace place;
    int index;
    bool fits;
  };
  const Case cases[] = {
      {MutateSound::Tone, CompareKind::Tone, ComparePlace::User, 4, true},
      {MutateSound::Tone, CompareKind::Tone, ComparePlace::EditBuffer, 3, true},
      {MutateSound::Performance, CompareKind::Performance, ComparePlace::User, 2, true},
      {MutateSound::DrumKit, CompareKind::DrumKit, ComparePlace::User, 1, true},
      {MutateSound::Arpeggio, CompareKind::Arpeggio, ComparePlace::User, 3, true},
      {MutateSound::Tone, CompareKind::Performance, ComparePlace::User, 0, false},
      {MutateSound::DrumKit, CompareKind::Tone, ComparePlace::User, 0, false},
  };
  // User tone 5 as the instrument might hold it: any whole tone.
  inst.ToneBanks[0][4].Data = MutateBlock(MapKind::Tone, TargetBlocks(model, MutateTargetOf(MutateSound::Tone, 0, 0))[0],
                                          MutateSettings{100, 9, {}, {}});
  for (const Case& c : cases) {
    const MutateTarget target = MutateTargetOf(c.sound, 0, 0);
    // MorphKindOf is checked only for fitting cases, since a non-fitting case pairs the target
    // with another kind on purpose.
    if (c.fits) {
      EXPECT_EQ(MorphKindOf(target), c.kind) << CompareKindName(c.kind);
    }
    // Every case names a side that exists, so SideOf must give a value even when the blocks will
    // not fit.
    const auto side = SideOf(inst, c.kind, c.place, c.index);
    ASSERT_TRUE(side.has_value());
    const auto blocks = SideSoundBlocks(target, *side);
    ASSERT_EQ(blocks.has_value(), c.fits) << CompareKindName(c.kind) << " " << ComparePlaceName(c.place) << " " << c.index;
    if (!blocks) continue;
    // Fitting blocks come back in the side's order and equal its bytes one for one.
    ASSERT_EQ(blocks->size(), side->sound.blocks.size());
    for (std::size_t i = 0; i < blocks->size(); ++i) EXPECT_EQ((*blocks)[i], side->sound.blocks[i].bytes);
  }
  // A multi-effect target morphs against the multi-effect compare kind of its owner: tone, drum
  // kit or performance.
  EXPECT_EQ(MorphKindOf(MutateTargetOf(MutateSound::Mfx, 0, 0, MfxOwner::Tone)), CompareKind::ToneMfx);
  EXPECT_EQ(MorphKindOf(MutateTargetOf(MutateSound::Mfx, 0, 0, MfxOwner::DrumKit)), CompareKind::DrumKitMfx);
  EXPECT_EQ(MorphKindOf(MutateTargetOf(MutateSound::Mfx, 0, 0, MfxOwner::Performance)), CompareKind::PerformanceMfx);
  // A side not held is refused.
  inst.ToneBanks[0][9].Data.clear();
  EXPECT_FALSE(SideSoundBlocks(MutateTargetOf(MutateSound::Tone, 0, 0), *SideOf(inst, CompareKind::Tone, ComparePlace::User, 9)));
}

}  // namespace
}  // namespace patchora
