// Morphing the edit buffer toward a stored sound: the location's blocks in the target's order,
// the groups a target leaves alone kept, and the ends reached exactly on the instrument.
#include <gtest/gtest.h>

#include "library/SoundMorph.h"
#include "midi/MidiTestDoubles.h"
#include "params/ParameterGroups.h"
#include "params/PerformanceMap.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
namespace {

struct Morphing : ::testing::Test {
  Morphing() {
    out.forward = [this](const ByteString& bytes) { sim.Receive(bytes, Micros{0}); };
  }
  // The blocks the target covers as the instrument holds them.
  std::vector<ByteString> Heard(const MutateTarget& target) const {
    std::vector<ByteString> blocks;
    for (const BlockRef& block : target.blocks) blocks.push_back(*BlockData(sim.Memory(), block));
    return blocks;
  }
  SimulatedInstrument sim;
  Instrument inst{sim.Memory()};
  test::RecordingOutput out;
  EditModel model{inst, out};
};

TEST_F(Morphing, StoredBlocksFollowTheTargetAndRefuseWhatIsNotHeld) {
  const MutateTarget performance = MutateTargetOf(MutateSound::Performance, 0, 0);
  const auto user = StoredSoundBlocks(inst, performance, {0, 5});
  ASSERT_TRUE(user.has_value());
  ASSERT_EQ(user->size(), 17u);
  EXPECT_EQ((*user)[0], inst.PerformanceBanks[0][5].Common);
  EXPECT_EQ((*user)[16], inst.PerformanceBanks[0][5].Parts[15]);
  const MutateTarget kit = MutateTargetOf(MutateSound::DrumKit, 0, 1);
  const auto userKit = StoredSoundBlocks(inst, kit, {0, 1});
  ASSERT_TRUE(userKit.has_value());
  EXPECT_EQ((*userKit)[3], inst.DrumKits[1].Blocks[3]);
  EXPECT_FALSE(StoredSoundBlocks(inst, kit, {0, kDrumKitCount}).has_value());
  EXPECT_FALSE(StoredSoundBlocks(inst, performance, {2, 0}).has_value()) << "two performance banks only";
  inst.ToneBanks[0][9].Data.clear();
  EXPECT_FALSE(StoredSoundBlocks(inst, MutateTargetOf(MutateSound::Tone, 0, 0), {0, 9}).has_value());
}

TEST_F(Morphing, ArpeggioMorphMovesOnlyTheArpeggio) {
  const MutateTarget arpeggio = MutateTargetOf(MutateSound::Arpeggio, 0, 0);
  const auto a = TargetBlocks(model, arpeggio);
  std::vector<ByteString> b = {MutateBlock(MapKind::PerformanceCommon, a[0], MutateSettings{100, 3, {}, {}})};
  const auto end = MorphSound(arpeggio, a, b, 1.0);
  ASSERT_EQ(end.size(), 1u);
  for (std::size_t k = 0; k < a[0].size(); ++k)
    EXPECT_EQ(end[0][k], ParameterGroupOf(MapKind::PerformanceCommon, k) == "Arpeggio" ? b[0][k] : a[0][k]) << k;
  EXPECT_NE(end[0], a[0]);
}

TEST_F(Morphing, ReleasedPositionIsOneStepAndTheEndsReachTheInstrument) {
  const MutateTarget tone = MutateTargetOf(MutateSound::Tone, 1, 0);
  const auto a = TargetBlocks(model, tone);
  ByteString distinct = MutateBlock(MapKind::Tone, a[0], MutateSettings{100, 21, {}, {}});
  const std::vector<ByteString> target{distinct};
  const std::size_t steps = model.UndoCount();
  model.BeginStep("Morph");  // a drag: every position until the release
  for (int step = 1; step <= 10; ++step)
    ASSERT_GE(WriteSound(model, tone, MorphSound(tone, a, target, step / 10.0), nullptr, "Morph"), 0);
  model.EndStep();
  EXPECT_EQ(model.UndoCount(), steps + 1);
  EXPECT_EQ(TargetBlocks(model, tone), target);
  EXPECT_EQ(Heard(tone), target);
  model.Undo();
  EXPECT_EQ(TargetBlocks(model, tone), a);
  EXPECT_EQ(Heard(tone), a);
}

}  // namespace
}  // namespace patchora
