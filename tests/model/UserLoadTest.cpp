// A user action that puts data into the edit buffer (a file, a grid choice, a library entry):
// one undo step that puts the old blocks back into the image and the instrument, a redo that
// sends the new ones, and bytes from outside that drop it afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/InitialRecords.h"
#include "core/SysexCodec.h"
#include "midi/MidiTestDoubles.h"
#include "model/EditModel.h"

namespace patchora {
namespace {

using test::RecordingOutput;

const BlockRef kCommon{BlockKind::PerformanceCommon};
const BlockRef kPart2{BlockKind::Part, 1};
const BlockRef kTone2{BlockKind::PartTone, 1};
const BlockRef kKit0Common{BlockKind::TempDrumBlock, 0, 0};
const BlockRef kKit0Pan{BlockKind::TempDrumBlock, 0, 3};

ByteString With(ByteString data, std::size_t offset, ByteString bytes) {
  std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
  return data;
}

// Every block of the edit buffer, for comparing two states of it.
std::vector<ByteString> BufferBlocks(const RsBuffer& buffer) {
  std::vector<ByteString> blocks{buffer.PerformanceCommon};
  blocks.insert(blocks.end(), buffer.Parts.begin(), buffer.Parts.end());
  blocks.insert(blocks.end(), buffer.PartTones.begin(), buffer.PartTones.end());
  blocks.insert(blocks.end(), buffer.DrumKitBlocks.begin(), buffer.DrumKitBlocks.end());
  return blocks;
}

struct UserLoad : ::testing::Test {
  UserLoad() {
    EnsurePerformanceCommon(inst.Buffer);
    for (int p = 0; p < kPartCount; ++p) {
      EnsurePart(inst.Buffer, p);
      EnsurePartTone(inst.Buffer, p);
    }
    model.StoreBlock(kKit0Common, ByteString(37, 0x20), nullptr);
    model.StoreBlock(kKit0Pan, ByteString(128, 0x40), nullptr);
    // The user's own tone in part 2: loaded, renamed and edited.
    toneBeforeEdits = model.Block(kTone2);
    model.SetName(kTone2, "My Pad", nullptr);
    model.Set({kTone2, 43}, 90, nullptr);
    out.sysex.clear();
  }
  ByteString Dt1(const BlockRef& block, std::uint8_t offset, const ByteString& data) const {
    return BuildDt1(inst.DeviceId, AddressOf(block, offset), data);
  }
  ByteString Whole(const BlockRef& block) const { return Dt1(block, 0, model.Block(block)); }

  Instrument inst;
  ByteString toneBeforeEdits;
  RecordingOutput out;
  EditModel model{inst, out};
};

TEST_F(UserLoad, IsOneStepWhoseUndoSendsTheOldBlocksAndRedoTheNew) {
  const ByteString newTone = With(InitialTone(), 4, {'B', 'a', 'n', 'k'});
  const ByteString newCommon = With(InitialPerformanceCommon(), 0, {'L', 'o', 'a', 'd'});
  const ByteString newPan(128, 0x30);
  const struct {
    const char* what;
    std::function<void(EditModel&)> load;
    std::vector<BlockRef> blocks;  // the whole blocks the load stores
    bool reference;                // whether it tells part 2 a tone or kit reference
  } cases[] = {
      {"a file's blocks through the receiver",
       [&](EditModel& m) {
         m.StoreBlock(kCommon, newCommon, nullptr);
         m.StoreBlock(kTone2, newTone, nullptr);
       },
       {kCommon, kTone2},
       false},
      {"a tone chosen from a grid: the block and the part's reference",
       [&](EditModel& m) {
         m.StoreBlock(kTone2, newTone, nullptr);
         m.ApplyChoice(kPart2, {{0, {1}}, {1, {0, 5}}}, nullptr, "joins the load");
       },
       {kTone2},
       true},
      {"a drum kit chosen from a grid: the reference, then the kit's blocks",
       [&](EditModel& m) {
         m.ApplyChoice(kPart2, {{0, {2}}, {1, {0, 3}}}, nullptr, "joins the load");
         m.StoreBlock(kKit0Pan, newPan, nullptr);
       },
       {kKit0Pan},
       true},
  };
  // The messages that put `blocks` and part 2's reference into the instrument as held now.
  const auto messagesNow = [&](const std::vector<BlockRef>& blocks, bool reference) {
    std::vector<ByteString> m;
    for (const BlockRef& b : blocks) m.push_back(Whole(b));
    if (reference) {
      const ByteString& part = model.Block(kPart2);
      m.push_back(Dt1(kPart2, 0, {part[0]}));
      m.push_back(Dt1(kPart2, 1, {part[1], part[2]}));
    }
    std::sort(m.begin(), m.end());
    return m;
  };
  const auto sentSorted = [&] {
    std::vector<ByteString> m = out.sysex;
    std::sort(m.begin(), m.end());
    return m;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ByteString> imageBefore = BufferBlocks(inst.Buffer);
    const std::vector<ByteString> oldMessages = messagesNow(c.blocks, c.reference);
    const std::size_t stepsBefore = model.UndoCount();
    out.sysex.clear();

    model.BeginLoad("Load");
    c.load(model);
    model.EndLoad();
    const std::vector<ByteString> imageAfter = BufferBlocks(inst.Buffer);
    const std::vector<ByteString> newMessages = messagesNow(c.blocks, c.reference);
    // Stored blocks are not sent (the file is not sent; the instrument loads a chosen record
    // itself); the reference is.
    EXPECT_EQ(out.sysex.size(), c.reference ? 2u : 0u);
    ASSERT_EQ(model.UndoCount(), stepsBefore + 1);
    EXPECT_EQ(model.UndoText(), "Load");

    out.sysex.clear();
    EXPECT_EQ(model.Undo(), "Load");
    EXPECT_EQ(BufferBlocks(inst.Buffer), imageBefore);
    EXPECT_EQ(sentSorted(), oldMessages);
    EXPECT_EQ(model.UndoCount(), stepsBefore);  // the user's earlier edits stay undoable

    out.sysex.clear();
    EXPECT_EQ(model.Redo(), "Load");
    EXPECT_EQ(BufferBlocks(inst.Buffer), imageAfter);
    EXPECT_EQ(sentSorted(), newMessages);
    model.Undo();
  }
}

TEST_F(UserLoad, UndoTellsTheReferenceBeforeTheBlocksItWouldLoad) {
  // Told a part's reference, the instrument loads that part's tone by itself: the old tone
  // must follow the old reference, or the instrument ends with the bank tone again.
  const ByteString oldTone = model.Block(kTone2);
  const ByteString oldPart = model.Block(kPart2);
  model.BeginLoad("Choose Tone");
  model.StoreBlock(kTone2, InitialTone(), nullptr);
  model.ApplyChoice(kPart2, {{0, {1}}, {1, {0, 5}}}, nullptr, {});
  model.EndLoad();
  out.sysex.clear();
  model.Undo();
  const std::vector<ByteString> expected{Dt1(kPart2, 1, {oldPart[1], oldPart[2]}), Dt1(kPart2, 0, {oldPart[0]}),
                                         Dt1(kTone2, 0, oldTone)};
  EXPECT_EQ(out.sysex, expected);
  out.sysex.clear();
  model.Redo();
  const std::vector<ByteString> again{Dt1(kPart2, 0, {1}), Dt1(kPart2, 1, {0, 5}), Dt1(kTone2, 0, InitialTone())};
  EXPECT_EQ(out.sysex, again);

  // A loaded buffer: whole parts (with their references) before the part tones.
  const ByteString part = With(InitialPart(), 0, {1, 0, 9});
  model.BeginLoad("Load");
  model.StoreBlock(kTone2, oldTone, nullptr);
  model.StoreBlock(kPart2, part, nullptr);
  model.EndLoad();
  out.sysex.clear();
  model.Undo();
  ASSERT_EQ(out.sysex.size(), 2u);
  EXPECT_EQ(out.sysex[0], Whole(kPart2));
  EXPECT_EQ(out.sysex[1], Whole(kTone2));
}

TEST_F(UserLoad, BytesFromOutsideDropTheStepUnlessTheyAreTheOnesLoaded) {
  const ByteString bankTone = With(InitialTone(), 4, {'B', 'a', 'n', 'k'});
  model.BeginLoad("Choose Tone");
  model.StoreBlock(kTone2, bankTone, nullptr);
  model.EndLoad();
  const std::size_t steps = model.UndoCount();
  // The instrument answers the request for the part's tone with the same tone: kept.
  model.StoreBlock(kTone2, bankTone, nullptr);
  EXPECT_EQ(model.UndoCount(), steps);
  EXPECT_EQ(model.UndoText(), "Choose Tone");
  // A different tone received later: the load's step goes, and so do the edits of that tone.
  model.StoreBlock(kTone2, InitialTone(), nullptr);
  EXPECT_FALSE(model.CanUndo());
  EXPECT_EQ(model.Block(kTone2), InitialTone());
}

TEST_F(UserLoad, KeepsOnlyEditBufferBlocksThatChanged) {
  model.StoreBlock({BlockKind::UserTone, 7}, InitialTone(), nullptr);
  const std::size_t steps = model.UndoCount();
  const ByteString common = model.Block(kCommon);
  model.BeginLoad("Load");
  // A user bank record and a block never held before are stored as from outside...
  model.StoreBlock({BlockKind::UserTone, 7}, With(InitialTone(), 4, {'U'}), nullptr);
  model.StoreBlock({BlockKind::TempDrumBlock, 1, 2}, ByteString(128, 1), nullptr);
  model.EndLoad();
  EXPECT_EQ(model.UndoCount(), steps);
  // ...and a load that changes nothing leaves no step.
  model.BeginLoad("Load");
  model.StoreBlock(kCommon, model.Block(kCommon), nullptr);
  model.EndLoad();
  EXPECT_EQ(model.UndoCount(), steps);

  // A choice told again unchanged (a row clicked twice) is sent, the instrument may not hold
  // it, but leaves no step.
  const ByteString part = model.Block(kPart2);
  out.sysex.clear();
  model.BeginLoad("Choose Tone");
  model.ApplyChoice(kPart2, {{0, {part[0]}}, {1, {part[1], part[2]}}}, nullptr, {});
  model.EndLoad();
  EXPECT_EQ(out.sysex.size(), 2u);
  EXPECT_EQ(model.UndoCount(), steps);

  // Bytes from outside in the middle of a load do not split its step.
  model.BeginLoad("Load");
  model.StoreBlock(kCommon, With(InitialPerformanceCommon(), 0, {'A'}), nullptr);
  model.StoreBlock({BlockKind::UserTone, 7}, InitialTone(), nullptr);
  model.StoreBlock(kKit0Pan, ByteString(128, 0x10), nullptr);
  model.EndLoad();
  EXPECT_EQ(model.UndoCount(), steps + 1);
  model.Undo();
  EXPECT_EQ(model.Block(kCommon), common);
  EXPECT_EQ(model.Block(kKit0Pan), ByteString(128, 0x40));
}

TEST_F(UserLoad, EarlierEditsUndoAfterTheLoadIsUndone) {
  model.BeginLoad("Load");
  model.StoreBlock(kTone2, InitialTone(), nullptr);
  model.EndLoad();
  model.Undo();
  EXPECT_EQ(model.Text({kTone2, 4}), "My Pad      ");
  EXPECT_EQ(model.Value({kTone2, 43}), 90);
  model.Undo();  // the edit of byte 43
  EXPECT_EQ(model.Value({kTone2, 43}), toneBeforeEdits[43]);
  model.Undo();  // the rename
  EXPECT_EQ(model.Block(kTone2), toneBeforeEdits);
}

}  // namespace
}  // namespace patchora
