// The editing model: what a user edit stores and sends, what observers are told, undo and
// redo of single bytes, two-byte values, names, drags and whole blocks, and the steps dropped
// when the instrument sends bytes of its own.
#include <gtest/gtest.h>

#include "core/InitialRecords.h"
#include "core/SysexCodec.h"
#include "midi/MidiTestDoubles.h"
#include "model/EditModel.h"

namespace patchora {
namespace {

using test::RecordingOutput;

struct Model : ::testing::Test {
  Model() {
    EnsurePerformanceCommon(inst.Buffer);
    for (int p = 0; p < kPartCount; ++p) {
      EnsurePart(inst.Buffer, p);
      EnsurePartTone(inst.Buffer, p);
    }
    subscription = model.Observe([this](const Change& c) { changes.push_back(c); });
  }
  ByteString Dt1(const BlockRef& block, std::uint8_t offset, ByteString data) {
    return BuildDt1(inst.DeviceId, AddressOf(block, offset), data);
  }
  Instrument inst;
  RecordingOutput out;
  EditModel model{inst, out};
  std::vector<Change> changes;
  Subscription subscription;
  const BlockRef common{BlockKind::PerformanceCommon};
  const BlockRef tone3{BlockKind::PartTone, 2};
};

TEST_F(Model, AnEditStoresSendsOneMessageAndTellsWhoMadeIt) {
  int who = 0;
  ASSERT_TRUE(model.Set({tone3, 43}, 74, &who));
  EXPECT_EQ(inst.Buffer.PartTones[2][43], 74);
  ASSERT_EQ(out.sysex.size(), 1u);
  EXPECT_EQ(out.sysex[0], Dt1(tone3, 43, {74}));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].Covers(tone3, 43));
  EXPECT_EQ(changes[0].origin, &who);
  EXPECT_EQ(changes[0].source, ChangeSource::Edit);
}

TEST_F(Model, RefusedAndUnchangedEditsSendNothing) {
  const struct {
    ParamRef ref;
    int value;
    bool accepted;
  } cases[] = {
      {{tone3, 43}, 128, false},                         // not a 7-bit value
      {{tone3, 16}, 43, false},                          // MFX types 0-42
      {{common, 65}, 251, false},                        // tempo 20-250
      {{{BlockKind::Part, 4}, 11}, 101, false},          // fine tune -100..100
      {{{BlockKind::Part, 4}, 31}, 65, false},           // voice reserve 0-64
      {{tone3, 48}, 0, false},                           // past the block
      {{{BlockKind::UserTone, 3}, 43}, 64, false},       // a block never received
      {{tone3, 43}, inst.Buffer.PartTones[2][43], true}, // the value it already has
  };
  for (const auto& c : cases) EXPECT_EQ(model.Set(c.ref, c.value, nullptr), c.accepted) << c.ref.offset;
  EXPECT_TRUE(out.sysex.empty());
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(model.CanUndo());
}

// The pop-up slider's moves and a choice made again: the value goes out also when the image
// holds it, one message each, the tempo's two bytes as one; nothing to undo when nothing changed,
// and an invalid value is refused all the same.
TEST_F(Model, SetAlwaysSendsTheHeldValueAgainWithoutAnUndoStep) {
  const int cutoff = inst.Buffer.PartTones[2][43];
  ASSERT_TRUE(model.SetAlways({tone3, 43}, cutoff, nullptr));
  ASSERT_TRUE(model.SetAlways({tone3, 43}, cutoff, nullptr));
  ASSERT_TRUE(model.SetAlways({common, 65}, *model.Value({common, 65}), nullptr));
  ASSERT_EQ(out.sysex.size(), 3u);
  EXPECT_EQ(out.sysex[0], Dt1(tone3, 43, {static_cast<std::uint8_t>(cutoff)}));
  EXPECT_EQ(out.sysex[2], Dt1(common, 0x41, {inst.Buffer.PerformanceCommon[65], inst.Buffer.PerformanceCommon[66]}));
  EXPECT_FALSE(model.CanUndo());
  EXPECT_FALSE(model.SetAlways({tone3, 43}, 128, nullptr));
  EXPECT_EQ(out.sysex.size(), 3u);
  // A new value is one step as a Set is.
  ASSERT_TRUE(model.SetAlways({tone3, 43}, cutoff == 0 ? 1 : 0, nullptr));
  EXPECT_TRUE(model.CanUndo());
}

TEST_F(Model, TwoByteValuesGoAsOneMessageAndUndoAsOne) {
  const auto oldTempo = inst.Buffer.PerformanceCommon[65];
  ASSERT_TRUE(model.Set({common, 65}, 128, nullptr));
  EXPECT_EQ(out.sysex.back(), Dt1(common, 0x41, {0x01, 0x00}));
  ASSERT_TRUE(model.Set({{BlockKind::Part, 4}, 12}, -1, nullptr));
  EXPECT_EQ(out.sysex.back(), Dt1({BlockKind::Part, 4}, 0x0B, {0x00, 0x7F}));
  EXPECT_EQ(model.Text({common, 65}), "128 BPM");

  model.Undo();
  model.Undo();
  EXPECT_EQ(inst.Buffer.PerformanceCommon[65], oldTempo);
  EXPECT_EQ(out.sysex.back().size(), Dt1(common, 0x41, {0, 0}).size());  // both bytes again, one message
  EXPECT_EQ(model.Value({common, 66}), model.Value({common, 65}));
}

TEST_F(Model, ARenameIsTwelveMessagesAndOneUndoStep) {
  const std::string before = inst.Buffer.PartToneNames[2];
  ASSERT_TRUE(model.SetName(tone3, "Pad", nullptr));
  ASSERT_EQ(out.sysex.size(), 12u);
  EXPECT_EQ(out.sysex[0], Dt1(tone3, 4, {'P'}));
  EXPECT_EQ(out.sysex[11], Dt1(tone3, 15, {' '}));
  EXPECT_EQ(inst.Buffer.PartToneNames[2], "Pad         ");
  EXPECT_EQ(model.UndoCount(), 1u);
  EXPECT_EQ(model.Undo(), "Rename");
  EXPECT_EQ(inst.Buffer.PartToneNames[2], before);
  EXPECT_EQ(out.sysex.size(), 24u);
  EXPECT_EQ(model.Redo(), "Rename");
  EXPECT_EQ(inst.Buffer.PartToneNames[2], "Pad         ");
}

TEST_F(Model, ADragIsOneStepThatPutsBackTheValueBeforeTheDrag) {
  const auto before = inst.Buffer.PartTones[2][43];
  model.BeginStep("Cutoff");
  for (int v : {70, 75, 80, 80, 90}) model.Set({tone3, 43}, v, nullptr);
  model.EndStep();
  EXPECT_EQ(out.sysex.size(), 4u);  // 80 twice sends once
  EXPECT_EQ(model.UndoCount(), 1u);
  EXPECT_EQ(model.UndoText(), "Cutoff");
  model.Undo();
  EXPECT_EQ(inst.Buffer.PartTones[2][43], before);
  EXPECT_EQ(out.sysex.back(), Dt1(tone3, 43, {before}));
  EXPECT_FALSE(model.CanUndo());
  model.Redo();
  EXPECT_EQ(inst.Buffer.PartTones[2][43], 90);
}

TEST_F(Model, UndoneChangesAreToldToEveryView) {
  int control = 0;
  model.Set({tone3, 43}, 70, &control);
  changes.clear();
  model.Undo();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].origin, nullptr);  // the control that edited redraws too
  EXPECT_EQ(changes[0].source, ChangeSource::Undo);
}

TEST_F(Model, BytesFromOutsideDropTheStepsThatWroteThemAndSendNothing) {
  model.Set({tone3, 43}, 70, nullptr);
  model.Set({common, 13}, 3, nullptr);
  out.sysex.clear();
  ASSERT_TRUE(model.StoreBlock(tone3, InitialTone(), nullptr));
  EXPECT_TRUE(out.sysex.empty());
  EXPECT_EQ(changes.back().source, ChangeSource::Outside);
  EXPECT_EQ(model.UndoCount(), 1u);  // the common's step is kept
  model.Undo();
  EXPECT_EQ(inst.Buffer.PartTones[2], InitialTone());  // the received block stays
  EXPECT_FALSE(model.CanUndo());

  // A sound controller echo drops only the step of its own byte.
  model.Set({tone3, 43}, 71, nullptr);
  model.Set({tone3, 44}, 71, nullptr);
  model.StoreBytes({tone3, 43}, {20}, nullptr);
  EXPECT_EQ(model.UndoCount(), 1u);
  model.Undo();
  EXPECT_EQ(inst.Buffer.PartTones[2][43], 20);
}

TEST_F(Model, AWholeBlockIsOneMessageAndOneStep) {
  const BlockRef pan{BlockKind::TempDrumBlock, 0, 3};
  ASSERT_TRUE(model.StoreBlock(pan, ByteString(128, 10), nullptr));
  out.sysex.clear();
  ASSERT_TRUE(model.ReplaceBlock(pan, ByteString(128, 0x40), nullptr, "Reset"));
  ASSERT_EQ(out.sysex.size(), 1u);
  EXPECT_EQ(out.sysex[0], Dt1(pan, 0, ByteString(128, 0x40)));
  EXPECT_FALSE(model.ReplaceBlock(pan, ByteString(127, 0x40), nullptr, "Reset"));
  EXPECT_FALSE(model.ReplaceBlock(pan, ByteString(128, 0x80), nullptr, "Reset"));
  model.Undo();
  EXPECT_EQ(inst.Buffer.DrumKitBlocks[DrumKitBlockIndex(0, 3)], ByteString(128, 10));
  EXPECT_EQ(out.sysex.back(), Dt1(pan, 0, ByteString(128, 10)));
}

TEST_F(Model, AnEmptyBlockBecomesItsInitialRecordOnceUnsent) {
  const struct {
    BlockRef block;
    ByteString initial;
  } cases[] = {{common, InitialPerformanceCommon()},
               {{BlockKind::Part, 4}, InitialPart()},
               {tone3, InitialTone()},
               {{BlockKind::System}, InitialSystemBlock()},
               {{BlockKind::UserTone, 9}, InitialTone()}};
  int who = 0;
  for (const auto& c : cases) {
    BlockData(inst, c.block)->clear();  // never received
    changes.clear();
    EXPECT_TRUE(model.EnsureBlock(c.block, &who));
    EXPECT_EQ(model.Block(c.block), c.initial);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].origin, &who);
    EXPECT_EQ(changes[0].source, ChangeSource::Outside);
    // A whole block is left as it is.
    model.StoreBytes({c.block, 20}, {1}, nullptr);
    const ByteString edited = model.Block(c.block);
    EXPECT_FALSE(model.EnsureBlock(c.block, &who));
    EXPECT_EQ(model.Block(c.block), edited);
  }
  EXPECT_TRUE(out.sysex.empty());
  EXPECT_FALSE(model.EnsureBlock({BlockKind::PartTone, 16}, &who));
}

TEST_F(Model, AFilledBlockIsStoredUnsentAndOnlyWhenNotHeldWhole) {
  int who = 0;
  ByteString filled = InitialTone();
  filled[16] = 24;  // what the window shows in place of the initial record
  // A whole block is refused: it changes only through sent edits.
  const ByteString held = model.Block(tone3);
  EXPECT_FALSE(model.FillBlock(tone3, filled, &who, "MFX Type"));
  EXPECT_EQ(model.Block(tone3), held);

  BlockData(inst, tone3)->clear();
  EXPECT_FALSE(model.FillBlock(tone3, ByteString(filled.size() - 1, 0), &who, "MFX Type"));
  ByteString high = filled;
  high[30] = 0x80;
  EXPECT_FALSE(model.FillBlock(tone3, high, &who, "MFX Type"));
  EXPECT_FALSE(model.FillBlock({BlockKind::PartTone, 16}, filled, &who, "MFX Type"));
  EXPECT_TRUE(model.Block(tone3).empty());
  EXPECT_TRUE(changes.empty());

  ASSERT_TRUE(model.FillBlock(tone3, filled, &who, "MFX Type"));
  EXPECT_EQ(model.Block(tone3), filled);
  EXPECT_TRUE(out.sysex.empty());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].origin, &who);
  EXPECT_EQ(changes[0].source, ChangeSource::Outside);
  EXPECT_TRUE(changes[0].Covers(tone3, 0) && changes[0].Covers(tone3, filled.size() - 1));
  EXPECT_FALSE(model.CanUndo());
  // The edit that follows undoes to the filled block.
  model.BeginStep("MFX Type");
  ASSERT_TRUE(model.SetByte({tone3, 17}, filled[17] == 5 ? 6 : 5, &who));
  ASSERT_EQ(out.sysex.size(), 1u);
  model.EndStep();
  EXPECT_EQ(model.Undo(), "MFX Type");
  EXPECT_EQ(model.Block(tone3), filled);
}

TEST_F(Model, WrittenUnsentBlocksAreOneStepWhoseUndoSendsThem) {
  const BlockRef user{BlockKind::UserTone, 5};
  const ByteString toneA = model.Block(tone3);
  ASSERT_TRUE(model.StoreBlock(user, InitialTone(), nullptr));
  ByteString named = toneA;
  named[4] = 'Z';
  changes.clear();
  ASSERT_TRUE(model.WriteUnsent({{tone3, named}, {user, named}}, nullptr, "Write"));
  EXPECT_TRUE(out.sysex.empty());
  EXPECT_EQ(model.Block(user), named);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].source, ChangeSource::Outside);
  EXPECT_EQ(model.UndoCount(), 1u);
  model.Undo();
  EXPECT_EQ(model.Block(tone3), toneA);
  EXPECT_EQ(model.Block(user), InitialTone());
  EXPECT_EQ(out.sysex, (std::vector<ByteString>{Dt1(user, 0, InitialTone()), Dt1(tone3, 0, toneA)}));
  model.Redo();
  EXPECT_EQ(model.Block(user), named);

  // A wrong length or a byte above 7Fh refuses the whole write.
  ByteString high = named;
  high[30] = 0x80;
  EXPECT_FALSE(model.WriteUnsent({{tone3, toneA}, {user, high}}, nullptr, "Write"));
  EXPECT_FALSE(model.WriteUnsent({{tone3, toneA}, {user, ByteString(47, 0)}}, nullptr, "Write"));
  EXPECT_EQ(model.Block(tone3), named);
}

TEST_F(Model, AValueWithFollowersStoresThemAllButSendsOnlyItself) {
  const ByteString before(inst.Buffer.PartTones[2].begin() + 16, inst.Buffer.PartTones[2].begin() + 37);
  ByteString mfx(21, 0);
  mfx[0] = 24;
  mfx[1] = 5;
  ASSERT_TRUE(model.SetWithFollowers({tone3, 16}, mfx, nullptr, "MFX Type"));
  EXPECT_EQ(ByteString(inst.Buffer.PartTones[2].begin() + 16, inst.Buffer.PartTones[2].begin() + 37), mfx);
  ASSERT_EQ(out.sysex.size(), 1u);
  EXPECT_EQ(out.sysex[0], Dt1(tone3, 16, {24}));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].Covers(tone3, 16) && changes[0].Covers(tone3, 36));
  // Undo and redo send every byte, so the instrument holds what the image holds.
  EXPECT_EQ(model.Undo(), "MFX Type");
  EXPECT_EQ(out.sysex.back(), Dt1(tone3, 16, before));
  model.Redo();
  EXPECT_EQ(out.sysex.back(), Dt1(tone3, 16, mfx));
  // Bytes the parameter map refuses refuse the whole change.
  mfx[0] = 43;
  EXPECT_FALSE(model.SetWithFollowers({tone3, 16}, mfx, nullptr, "MFX Type"));
  EXPECT_EQ(out.sysex.size(), 3u);
}

// Found: undo stopped after exactly 2,000 steps, the oldest gone without a word. The history
// now holds far past any session, bounded by memory.
TEST_F(Model, HistoryKeepsEveryStepOfALongSession) {
  constexpr int kSteps = 20'000;
  for (int i = 0; i < kSteps; ++i) model.Set({tone3, 43}, i % 2 == 0 ? 10 : 11, nullptr);
  EXPECT_EQ(model.UndoCount(), static_cast<std::size_t>(kSteps));
  EXPECT_EQ(model.UndoStepsLetGo(), 0u);
  const auto before = model.UndoCount();
  model.Undo();
  EXPECT_EQ(model.UndoCount(), before - 1);
  model.Set({tone3, 44}, 1, nullptr);
  EXPECT_FALSE(model.CanRedo());  // a new edit ends the redo list
}

// At its memory limit the history lets its oldest steps go and counts them, so the program can
// say so; the newest steps stay whole and the step being written is never cut.
TEST(UndoHistoryLimit, TheOldestStepsGoPastTheLimitAndAreCounted) {
  const BlockRef tone{BlockKind::PartTone, 0};
  UndoHistory probe;
  probe.Record("Cutoff 0", tone, UndoPatch{43, {10}, {11}}, false);
  const std::size_t step = probe.BytesHeld();
  UndoHistory history(step * 10);
  for (int i = 0; i < 25; ++i) {
    history.Record("Cutoff " + std::to_string(i % 10), tone, UndoPatch{43, {10}, {11}}, false);
    history.CloseStep();
  }
  EXPECT_LE(history.BytesHeld(), step * 10);
  EXPECT_EQ(history.UndoCount(), 10u);
  EXPECT_EQ(history.StepsLetGo(), 15u);
  EXPECT_EQ(history.UndoText(), "Cutoff 4");
  // One step larger than the whole limit is kept while it is the only one.
  history.Record("Load", tone, UndoPatch{0, ByteString(48 * 20, 1), ByteString(48 * 20, 2)}, false);
  EXPECT_EQ(history.UndoCount(), 1u);
  EXPECT_EQ(history.UndoText(), "Load");
  // Dropping bytes gives back their room.
  history.DropBytes(tone, 0, 48 * 20);
  EXPECT_EQ(history.BytesHeld(), 0u);
}

TEST_F(Model, SelectionsAreStoredAndTold) {
  model.Select(Selection::CurrentPart, 5, nullptr);
  EXPECT_EQ(inst.Current.CurrentPart, 5);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].kind, Change::Kind::Selection);
  EXPECT_EQ(changes[0].value, 5);
}

TEST_F(Model, AnObserverMayEndItsObservationWhileBeingTold) {
  Subscription second;
  int calls = 0;
  second = model.Observe([&](const Change&) {
    ++calls;
    second.Cancel();
  });
  model.Set({tone3, 43}, 70, nullptr);
  model.Set({tone3, 43}, 71, nullptr);
  EXPECT_EQ(calls, 1);
}

// Observers begun and ended while a notice is told: one begun during a notice hears the notices
// told inside it and every later one, but not that notice; one ended before its turn is not told;
// the others are told once each, in the order they began.
TEST_F(Model, ObserversBegunOrEndedWhileANoticeIsToldHearFromTheNextNotice) {
  std::vector<std::string> heard;
  Subscription later, ended, begun;
  bool nested = false, began = false;
  Subscription first = model.Observe([&](const Change& c) {
    heard.push_back("first " + std::to_string(c.first));
    if (std::exchange(began, true)) return;
    begun = model.Observe([&](const Change& c2) { heard.push_back("begun " + std::to_string(c2.first)); });
    ended.Cancel();
    if (!nested) {
      nested = true;
      model.Set({tone3, 44}, 5, nullptr);  // told inside the outer notice
    }
  });
  ended = model.Observe([&](const Change&) { heard.push_back("ended"); });
  later = model.Observe([&](const Change& c) { heard.push_back("later " + std::to_string(c.first)); });
  model.Set({tone3, 43}, 70, nullptr);
  model.Set({tone3, 43}, 71, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 43", "first 44", "later 44", "begun 44", "later 43", "first 43",
                                             "later 43", "begun 43"}));
}

TEST_F(Model, UniversalMessagesGoOutAsTheyAreAndNothingElseDoes) {
  ASSERT_TRUE(model.SendUniversal(GeneralMidi2On()));
  ASSERT_TRUE(model.SendUniversal(MasterVolume(100)));
  EXPECT_EQ(out.sysex, (std::vector<ByteString>{GeneralMidi2On(), MasterVolume(100)}));
  // A DT1 writes the image and must come through an edit; broken framing or data bytes above
  // 7Fh are never sent.
  EXPECT_FALSE(model.SendUniversal(Dt1(common, 65, {0, 120})));
  EXPECT_FALSE(model.SendUniversal({0xF0, 0x7E, 0x7F, 0x09, 0x03}));
  EXPECT_FALSE(model.SendUniversal({0xF0, 0x7E, 0x7F, 0x89, 0x03, 0xF7}));
  EXPECT_FALSE(model.SendUniversal({}));
  EXPECT_EQ(out.sysex.size(), 2u);
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(model.CanUndo());
}

}  // namespace
}  // namespace patchora
