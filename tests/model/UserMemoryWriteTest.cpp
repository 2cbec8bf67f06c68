// Writing the edit buffer into the instrument's user memory: the bytes the user location and
// the named buffer block take, the messages handed back for pacing (nothing sent meanwhile),
// one undo step that restores image and instrument, and the notices the views redraw from.
#include <gtest/gtest.h>

#include "core/Dumps.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "core/SysexCodec.h"
#include "midi/MidiTestDoubles.h"
#include "model/UserMemoryWrite.h"
#include "sim/SimMemory.h"

namespace patchora {
namespace {

using test::ChangeLog;
using test::RecordingOutput;

// Each test builds a fresh Instrument, a RecordingOutput that keeps every sysex message sent, and
// an EditModel over both. The model is declared after inst and out because members are initialised
// in declaration order and the model is built from them.
struct UserMemoryWrite : ::testing::Test {
  UserMemoryWrite() {
    // The image starts from initial memory, so every block the tests read, copy or compare has
    // content before any edit.
    FillInitialMemory(inst);
    // Edit-buffer contents that differ from the user memory, so a write is seen.
    for (int p = 0; p < kPartCount; ++p) model.StoreBytes({{BlockKind::Part, p, 0}, 20}, {static_cast<std::uint8_t>(p)}, nullptr);
    // Part 3's tone and temporary kit 1 are the sources of the tone and kit cases below. Changing
    // one byte in each makes the copied target differ from what it held.
    model.StoreBytes({{BlockKind::PartTone, 3, 0}, 30}, {0x11}, nullptr);
    model.StoreBytes({{BlockKind::TempDrumBlock, 1, 2}, 5}, {0x22}, nullptr);
  }
  // Builds the DT1 message for a block's whole current content at its address. Called after an
  // undo, it gives the restored block, which the test then looks for among the sent messages.
  ByteString Whole(const BlockRef& block) const { return BuildDt1(inst.DeviceId, AddressOf(block), model.Block(block)); }

  Instrument inst;
  RecordingOutput out;
  EditModel model{inst, out};
  // Only the address matters: it is passed as the origin and compared by pointer in every notice.
  const int origin = 0;
};

// One write, the buffer block its name goes into, and the parallel lists of buffer blocks and user
// blocks that must match afterwards.
struct Case {
  const char* what;
  UserLocationWrite write;
  BlockRef named;                 // the buffer block that takes the name
  // Where the name sits inside the named block.
  std::size_t nameOffset;
  std::vector<BlockRef> sources;  // buffer blocks, in the order of `targets`
  std::vector<BlockRef> targets;  // the user location's blocks
};

// Three writes: part 3's tone to user tone 9, the performance common and every part to user
// performance 127, and temporary kit 1 to user drum kit 0, block by block. The write's second
// field picks the buffer source: the part for a tone, the temporary kit for a kit. In each case
// the named block is also the first source, so the new name must reach the first target too.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"a part's tone", {UserLocationKind::Tone, 3, 9, "Lead"}, {BlockKind::PartTone, 3, 0}, kToneNameOffset,
                   {{BlockKind::PartTone, 3, 0}}, {{BlockKind::UserTone, 9, 0}}});
  Case performance{"the performance", {UserLocationKind::Performance, 0, 127, "Stage Set"}, {BlockKind::PerformanceCommon, 0, 0},
                   kPerformanceNameOffset, {{BlockKind::PerformanceCommon, 0, 0}}, {{BlockKind::UserPerformanceCommon, 127, 0}}};
  for (int p = 0; p < kPartCount; ++p) {
    performance.sources.push_back({BlockKind::Part, p, 0});
    performance.targets.push_back({BlockKind::UserPart, 127, p});
  }
  cases.push_back(performance);
  // The lists start empty, and the loop below adds one source and target pair per drum block.
  Case kit{"a temporary kit", {UserLocationKind::DrumKit, 1, 0, "Big Kit"}, {BlockKind::TempDrumBlock, 1, 0}, kDrumNameOffset, {}, {}};
  for (int b = 0; b < kDrumBlocksPerKit; ++b) {
    kit.sources.push_back({BlockKind::TempDrumBlock, 1, b});
    kit.targets.push_back({BlockKind::UserDrumBlock, 0, b});
  }
  cases.push_back(kit);
  return cases;
}

TEST_F(UserMemoryWrite, StoresTheBufferAndTheNameUnsentAndHandsBackTheDump) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    std::vector<ByteString> oldTargets;
    // Snapshots taken before the write, so the undo can be checked against them.
    for (const BlockRef& target : c.targets) oldTargets.push_back(model.Block(target));
    const ByteString oldNamed = model.Block(c.named);
    // The log records only the notices raised from here on.
    ChangeLog log(model);
    const auto written = WriteUserLocations(model, {c.write}, &origin);

    ASSERT_EQ(written.size(), 1u);
    // The name is cleaned and fitted to kNameLength, then stored in the buffer block itself, so
    // the buffer is renamed and not just the user location.
    EXPECT_EQ(NameAt(model.Block(c.named), c.nameOffset), CleanName(c.write.name, kNameLength));
    // After the write each target equals its source, new name included, since the named block is
    // the first source.
    for (std::size_t i = 0; i < c.targets.size(); ++i) EXPECT_EQ(model.Block(c.targets[i]), model.Block(c.sources[i]));
    EXPECT_EQ(written[0].location, c.write.location);
    // The handed-back messages are the dump of the location as it now stands in the image; the
    // caller sends them at its own pace.
    EXPECT_EQ(written[0].messages, BuildUserLocationDump(inst, c.write.kind, c.write.location));
    EXPECT_TRUE(out.sysex.empty());
    // The named block and every target told, from outside (nothing went out with them).
    ASSERT_EQ(log.changes.size(), c.targets.size() + 1);
    // One notice for the named block, which comes first, then one for each target.
    EXPECT_EQ(log.changes[0].block, c.named);
    for (const Change& change : log.changes) {
      EXPECT_EQ(change.source, ChangeSource::Outside);
      EXPECT_EQ(change.origin, &origin);
    }

    // Its undo puts the image back and sends the old blocks to the instrument.
    EXPECT_EQ(model.UndoText(), kWriteToUserMemory);
    model.Undo();
    for (std::size_t i = 0; i < c.targets.size(); ++i) EXPECT_EQ(model.Block(c.targets[i]), oldTargets[i]);
    EXPECT_EQ(model.Block(c.named), oldNamed);
    // Each target's old content must have gone back to the instrument as a whole-block message.
    // Whole reads the model after the undo, so it gives the restored bytes.
    for (const BlockRef& target : c.targets)
      if (std::find(out.sysex.begin(), out.sysex.end(), Whole(target)) == out.sysex.end())
        ADD_FAILURE() << "old block not sent back: " << static_cast<int>(target.kind) << ' ' << target.index << ' ' << target.sub;
    EXPECT_NE(std::find(out.sysex.begin(), out.sysex.end(), Whole(c.named)), out.sysex.end());
    // The model carries over to the next case, so the sent messages are cleared; the undo has
    // already put the image back.
    out.sysex.clear();
  }
}

TEST_F(UserMemoryWrite, SeveralLocationsAreOneStepAndRefusedOnesArePassedOver) {
  // Taken before part 7 is cleared, so only the written locations may differ from it.
  const Instrument before = inst;
  const std::size_t steps = model.UndoCount();
  // With part 7's data cleared there is no whole performance to write, so that write is refused.
  BlockData(inst, {BlockKind::Part, 7, 0})->clear();  // never received: no performance to write
  // Of the six writes only the first and the last land. The refused ones in between neither stop
  // the later write nor appear in the result.
  const auto written = WriteUserLocations(model,
                                          {{UserLocationKind::Tone, 0, 5, "One"},
                                           {UserLocationKind::Performance, 0, 2, "Never"},
                                           {UserLocationKind::Tone, 16, 6, "No Part"},
                                           {UserLocationKind::DrumKit, 0, 2, "No Place"},
                                           {UserLocationKind::Tone, 1, 128, "Past Bank"},
                                           {UserLocationKind::Tone, 3, 7, "Two"}},
                                          nullptr);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].location, 5);
  EXPECT_EQ(written[1].location, 7);
  // The refused performance write leaves both the user location and the buffer's performance name
  // untouched.
  EXPECT_EQ(inst.PerformanceBanks[0][2].Common, before.PerformanceBanks[0][2].Common);
  EXPECT_EQ(NameAt(inst.Buffer.PerformanceCommon, kPerformanceNameOffset), NameAt(before.Buffer.PerformanceCommon, kPerformanceNameOffset));
  // Names are stored padded with spaces to 12 characters: "One" plus nine blanks.
  EXPECT_EQ(inst.ToneBanks[0][5].Name, "One         ");
  EXPECT_EQ(inst.ToneBanks[0][7].Name, "Two         ");
  // Both written locations share one undo step.
  EXPECT_EQ(model.UndoCount(), steps + 1);
  model.Undo();
  EXPECT_EQ(inst.ToneBanks[0][5].Data, before.ToneBanks[0][5].Data);
  EXPECT_EQ(inst.ToneBanks[0][7].Data, before.ToneBanks[0][7].Data);
  // The renames of the buffer tones for parts 0 and 3 are undone together with the locations.
  EXPECT_EQ(inst.Buffer.PartTones[0], before.Buffer.PartTones[0]);
  EXPECT_EQ(inst.Buffer.PartTones[3], before.Buffer.PartTones[3]);
}

// A whole record given with the write (a catalogued sound) goes into the user location under
// the typed name; the edit buffer stays as it was, and a record of the wrong length is refused.
TEST_F(UserMemoryWrite, AGivenRecordIsStoredUnderTheNameAndTheBufferIsLeftAlone) {
  // size is the record length the kind accepts: 48 for a tone, 603 for a performance, 549 for a
  // drum kit. targets are the user blocks whose bytes, joined in order, make up that record.
  struct RecordCase {
    const char* what;
    UserLocationKind kind;
    int location;
    std::size_t size;
    std::size_t nameOffset;
    std::vector<BlockRef> targets;
  };
  std::vector<RecordCase> cases{{"a tone", UserLocationKind::Tone, 4, 48, kToneNameOffset, {{BlockKind::UserTone, 4, 0}}},
                                {"a performance", UserLocationKind::Performance, 10, 603, kPerformanceNameOffset, {}},
                                {"a drum kit", UserLocationKind::DrumKit, 1, 549, kDrumNameOffset, {}}};
  // The performance record spans the common block, then every part; the kit spans every drum
  // block.
  cases[1].targets.push_back({BlockKind::UserPerformanceCommon, 10, 0});
  for (int p = 0; p < kPartCount; ++p) cases[1].targets.push_back({BlockKind::UserPart, 10, p});
  for (int b = 0; b < kDrumBlocksPerKit; ++b) cases[2].targets.push_back({BlockKind::UserDrumBlock, 1, b});
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Instrument before = inst;
    ByteString record(c.size);
    // The pattern keeps every byte below 100, so within seven bits, and varies from byte to byte:
    // index 0 gives 3, index 1 gives 10, and index 14 gives 101 mod 100 = 1.
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>((i * 7 + 3) % 100);
    // A record one byte short is refused. The call writes nothing and leaves no undo step, so the
    // single undo below reverts only the next write.
    EXPECT_TRUE(WriteUserLocations(model, {{c.kind, 0, c.location, "Found", ByteString(c.size - 1, 0)}}, nullptr).empty());
    // Even with source index 99 the write goes through, since the given record is stored in place
    // of any buffer block.
    const auto written = WriteUserLocations(model, {{c.kind, 99, c.location, "Found", record}}, &origin);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].messages, BuildUserLocationDump(inst, c.kind, c.location));
    ByteString stored;
    for (const BlockRef& target : c.targets) {
      const ByteString& block = model.Block(target);
      stored.insert(stored.end(), block.begin(), block.end());
    }
    ByteString expected = record;
    // The expected bytes are the given record with the typed name set at the kind's name offset.
    ASSERT_TRUE(SetName(expected, c.nameOffset, "Found"));
    EXPECT_EQ(stored, expected);
    // Unlike a write from the buffer, this write renames nothing in the buffer.
    EXPECT_EQ(inst.Buffer.PartTones, before.Buffer.PartTones);
    EXPECT_EQ(inst.Buffer.PerformanceCommon, before.Buffer.PerformanceCommon);
    EXPECT_TRUE(out.sysex.empty());
    model.Undo();
    // The undo restores each user block as it was in the copy taken before the case.
    for (const BlockRef& target : c.targets) EXPECT_EQ(model.Block(target), *BlockData(before, target));
    out.sysex.clear();
  }
}

TEST_F(UserMemoryWrite, NothingWrittenIsNoStep) {
  const std::size_t steps = model.UndoCount();
  // A source of -1 is refused, and with nothing written no undo step is recorded.
  EXPECT_TRUE(WriteUserLocations(model, {{UserLocationKind::Tone, -1, 0, "x"}}, nullptr).empty());
  EXPECT_EQ(model.UndoCount(), steps);
}

// The question before a write asks only about records worth keeping: a whole record that is
// not its kind's initial record and has a name; several such writes make one question.
TEST_F(UserMemoryWrite, AsksBeforeReplacingNamedRecordsOnly) {
  // Takes the data by value and returns the renamed copy; SetName's result is ignored.
  auto renamed = [](ByteString data, std::size_t offset, std::string_view name) {
    SetName(data, offset, name);
    return data;
  };
  // Location 4 now holds a named record, location 5 the initial tone, location 6 nothing, and
  // location 7 a record whose name was blanked.
  StoreToneData(inst.ToneBanks[0][4], renamed(inst.ToneBanks[0][4].Data, kToneNameOffset, "Piano+Choir"));
  StoreToneData(inst.ToneBanks[0][5], InitialTone());
  inst.ToneBanks[0][6] = {};
  StoreToneData(inst.ToneBanks[0][7], renamed(inst.ToneBanks[0][7].Data, kToneNameOffset, ""));
  // Performance 3 holds the initial record with its own name, so replacing it asks nothing.
  inst.PerformanceBanks[0][3].Common = InitialPerformanceCommon();
  inst.PerformanceBanks[0][3].Name = NameAt(InitialPerformanceCommon(), kPerformanceNameOffset);
  inst.PerformanceBanks[0][127].Common = renamed(inst.PerformanceBanks[0][127].Common, kPerformanceNameOffset, "Live Set");
  // Locations are shown one-based: drum kit location 1 appears as DU:02, tone location 4 as U:005,
  // and performance 127 as U:128.
  const std::string kit = "Replace DU:02 " + std::string(kSimDrumKitNames[1]) + " with Big Kit?";

  struct Question {
    const char* what;
    std::vector<UserLocationWrite> writes;
    std::string asked;  // empty: no question
  };
  // A name longer than the stored length is cut before it appears in the question: "Dark Choir
  // Strings" becomes the 12 characters "Dark Choir S". In the last case the initial tone at
  // location 5 asks nothing, and the two named records join in one question, separated by ", ".
  const Question cases[] = {
      {"a named tone", {{UserLocationKind::Tone, 0, 4, "Dark Choir"}}, "Replace U:005 Piano+Choir with Dark Choir?"},
      {"the new name as it is stored: 12 characters", {{UserLocationKind::Tone, 0, 4, "Dark Choir Strings"}},
       "Replace U:005 Piano+Choir with Dark Choir S?"},
      {"the initial tone", {{UserLocationKind::Tone, 0, 5, "Dark Choir"}}, ""},
      {"a tone never received", {{UserLocationKind::Tone, 0, 6, "Dark Choir"}}, ""},
      {"a tone without a name", {{UserLocationKind::Tone, 0, 7, "Dark Choir"}}, ""},
      {"a named performance", {{UserLocationKind::Performance, 0, 127, "Stage"}}, "Replace U:128 Live Set with Stage?"},
      {"the initial performance", {{UserLocationKind::Performance, 0, 3, "Stage"}}, ""},
      {"a named drum kit", {{UserLocationKind::DrumKit, 0, 1, "Big Kit"}}, kit},
      {"a location outside the bank", {{UserLocationKind::Tone, 0, 128, "Dark Choir"}}, ""},
      {"several writes, one question for the named ones",
       {{UserLocationKind::Tone, 0, 5, "Pad"}, {UserLocationKind::Tone, 1, 4, "Dark Choir"}, {UserLocationKind::DrumKit, 1, 1, "Big Kit"}},
       "Replace U:005 Piano+Choir with Dark Choir, DU:02 " + std::string(kSimDrumKitNames[1]) + " with Big Kit?"},
  };
  for (const Question& c : cases) EXPECT_EQ(ReplaceQuestion(inst, c.writes), c.asked) << c.what;

  // Each entry gives a kind, a location and its messages. The text lists the one-based locations
  // joined by ", ", and an empty list gives no text.
  EXPECT_EQ(WrittenText({{UserLocationKind::Tone, 4, {}}}), "Written to U:005");
  EXPECT_EQ(WrittenText({{UserLocationKind::Performance, 0, {}}, {UserLocationKind::DrumKit, 1, {}}}),
            "Written to U:001, DU:02");
  EXPECT_EQ(WrittenText({}), "");
}

}  // namespace
}  // namespace patchora
