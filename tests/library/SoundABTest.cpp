// A/B against the stored sound: the instrument hears the stored bytes and then the edit again,
// exactly, while the image and the undo history keep the edit throughout.
#include <gtest/gtest.h>

#include "library/SoundAB.h"
#include "library/SoundMutation.h"
#include "midi/MidiTestDoubles.h"
#include "params/ToneMap.h"
#include "sim/SimulatedInstrument.h"

namespace patchora {
namespace {

// Members are built in declaration order: the simulated instrument first, the instrument on its
// memory, the model on the instrument and the recording output, then the reference and the A/B on
// the model. Every message the model sends is forwarded into the simulator, so Heard reads what
// the instrument actually holds.
struct AB : ::testing::Test {
  AB() {
    out.forward = [this](const ByteString& bytes) { sim.Receive(bytes, Micros{0}); };
  }
  const ByteString& Heard(const BlockRef& block) const { return *BlockData(sim.Memory(), block); }
  SimulatedInstrument sim;
  Instrument inst{sim.Memory()};
  test::RecordingOutput out;
  EditModel model{inst, out};
  SoundReference reference{model};
  SoundAB ab{model, reference};
  // The tone and the part of the same part index, so an A/B can switch both together.
  const BlockRef tone{BlockKind::PartTone, 3, 0};
  const BlockRef part{BlockKind::Part, 3, 0};
};

// Two direct edits and a performance mutation make the edit differ from the stored sound before
// A/B is tried.
TEST_F(AB, SwitchesTheInstrumentAndRestoresTheEditExactly) {
  const ByteString stored = model.Block(tone);
  const ByteString storedPart = model.Block(part);
  ASSERT_TRUE(model.Set(ParamRef{tone, kToneCutoffOffset}, 20, nullptr));
  ASSERT_TRUE(model.Set(ParamRef{tone, kToneLfoRateOffset}, 100, nullptr));
  const MutateTarget performance = MutateTargetOf(MutateSound::Performance, 0, 0);
  ASSERT_TRUE(ApplyMutation(model, performance, TargetBlocks(model, performance), MutateSettings{80, 6, {"MFX Type"}, {}},
                            nullptr));
  const ByteString edited = model.Block(tone);
  const ByteString editedPart = model.Block(part);
  const std::size_t steps = model.UndoCount();
  std::vector<bool> told;
  ab.OnSwitch([&](bool inB) { told.push_back(inB); });

  // The recorded messages are cleared so the count below covers only what ToB sends.
  out.sysex.clear();
  ASSERT_TRUE(ab.ToB({tone, part}));
  EXPECT_TRUE(ab.InB());
  // ToB sends one message per changed patch in each block and nothing for unchanged bytes.
  EXPECT_EQ(out.sysex.size(), ChangedPatches(MapKind::Tone, edited, stored).size() +
                                  ChangedPatches(MapKind::Part, editedPart, storedPart).size())
      << "only what differs goes out";
  EXPECT_EQ(Heard(tone), stored);
  EXPECT_EQ(Heard(part), storedPart);
  EXPECT_EQ(model.Block(tone), edited) << "the image keeps the edit";

  ab.ToA();
  EXPECT_FALSE(ab.InB());
  EXPECT_EQ(Heard(tone), edited);
  EXPECT_EQ(Heard(part), editedPart);
  EXPECT_EQ(model.Block(tone), edited);
  // Switching to B and back adds no undo step, and the switch callback is told true and then
  // false.
  EXPECT_EQ(model.UndoCount(), steps) << "A/B is no edit";
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// A parameter set while in B first returns to A. The instrument then holds the whole edit with the
// new value, including the earlier cutoff of 20 and not only the resonance. Undo keeps the
// instrument in step with the model.
TEST_F(AB, EditingWhileInBReturnsToAFirst) {
  ASSERT_TRUE(model.Set(ParamRef{tone, kToneCutoffOffset}, 20, nullptr));
  ASSERT_TRUE(model.Set(ParamRef{tone, kToneResonanceOffset}, 90, nullptr));
  ASSERT_TRUE(ab.Toggle({tone}));
  ASSERT_TRUE(ab.InB());
  ASSERT_TRUE(model.Set(ParamRef{tone, kToneResonanceOffset}, 30, nullptr));
  EXPECT_FALSE(ab.InB());
  EXPECT_EQ(Heard(tone), model.Block(tone)) << "the instrument holds the edit with the new value";
  EXPECT_EQ(model.Block(tone)[kToneCutoffOffset], 20);
  model.Undo();
  EXPECT_EQ(Heard(tone), model.Block(tone));
}

// With no edit, B would equal A, so ToB refuses and sends nothing.
TEST_F(AB, NothingStoredToCompareWithStaysInA) {
  out.sysex.clear();
  EXPECT_FALSE(ab.ToB({tone})) << "the edit equals its stored state";
  EXPECT_FALSE(ab.InB());
  EXPECT_TRUE(out.sysex.empty());
}

// A block stored from the instrument becomes the B state, so B plays attack 10 rather than the
// edited 99. ToA comes before reference.Set so that the next ToB takes the chosen location.
TEST_F(AB, ReceivedBlockBecomesTheStoredState) {
  ByteString received = model.Block(tone);
  received[kToneAttackOffset] = 10;
  ASSERT_TRUE(model.StoreBlock(tone, received, nullptr));
  ASSERT_TRUE(model.Set(ParamRef{tone, kToneAttackOffset}, 99, nullptr));
  ASSERT_TRUE(ab.ToB({tone}));
  EXPECT_EQ(Heard(tone)[kToneAttackOffset], 10);
  // A chosen location in place of the received state.
  ab.ToA();
  ByteString location = received;
  location[kToneAttackOffset] = 40;
  reference.Set(tone, location);
  ASSERT_TRUE(ab.ToB({tone}));
  EXPECT_EQ(Heard(tone), location);
}

}  // namespace
}  // namespace patchora
