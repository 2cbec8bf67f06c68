// Sync's three-way comparison, its slots and the file side: which slots differ, who changed
// them, where each goes by default, and a file written back holding the copied slots only.
#include <gtest/gtest.h>

#include <chrono>

#include "core/Names.h"
#include "files/FilesTestSupport.h"
#include "library/EntryLibraryFiles.h"
#include "library/SyncPlan.h"
#include "library/SyncTarget.h"

namespace patchora {
namespace {

// A tone-sized block filled with one value. Different fills give blocks that differ in every byte.
ByteString Bytes(std::uint8_t fill) { return ByteString(kToneSize, fill); }

// base is the last known state and target is the file side. The last three fields are the expected
// state, the suggested direction and whether a base was present.
struct StateCase {
  const char* name;
  ByteString base, instrument, target;
  SlotState state;
  SyncDirection direction;
  bool baseKnown;
};

TEST(SyncPlan, EachSlotGetsItsStateAndTheDirectionItSuggests) {
  const ByteString a = Bytes(1), b = Bytes(2), c = Bytes(3);
  // Equal sides are Same. A side differing from a base the other still equals is changed on that
  // side, and the direction points away from it. All three differing, or no base at all, is
  // BothChanged and skipped. An empty target is Empty and skipped.
  const StateCase cases[] = {
      {"equal sides", a, b, b, SlotState::Same, SyncDirection::Skip, true},
      {"instrument moved on", a, b, a, SlotState::ChangedOnInstrument, SyncDirection::ToTarget, true},
      {"file moved on", a, a, b, SlotState::ChangedInTarget, SyncDirection::ToInstrument, true},
      {"both moved on", a, b, c, SlotState::BothChanged, SyncDirection::Skip, true},
      {"no base", {}, a, b, SlotState::BothChanged, SyncDirection::Skip, false},
      {"file holds nothing", a, a, {}, SlotState::Empty, SyncDirection::Skip, true},
  };
  for (const StateCase& t : cases) {
    const SyncRow row = CompareSlot({SyncSlotKind::Tone, 9}, t.base, t.instrument, t.target);
    EXPECT_EQ(row.state, t.state) << t.name;
    EXPECT_EQ(row.direction, t.direction) << t.name;
    EXPECT_EQ(row.baseKnown, t.baseKnown) << t.name;
  }
  // The text tells a missing base apart from a real conflict, although both rows have the state
  // BothChanged.
  EXPECT_EQ(SlotStateText(CompareSlot({}, {}, a, b)), "differs (no last known state)");
  EXPECT_EQ(SlotStateText(CompareSlot({}, c, a, b)), "both changed");
}

TEST(SyncPlan, RowsCarryBothNamesAndHowManyBytesDiffer) {
  Instrument instrument, target;
  testing::FillInstrument(instrument, 1);
  target = instrument;
  // User tone 10 gets a new name and one flipped byte, so exactly one tone slot differs.
  SetName(target.ToneBanks[0][9].Data, kToneNameOffset, "Pad Changed");
  target.ToneBanks[0][9].Data[30] ^= 1;
  // Flipping one byte of part 16 of user performance 5 changes that performance's slot but no
  // name.
  target.PerformanceBanks[0][4].Parts[15][3] ^= 1;  // a part alone: no name changes
  const auto rows = CompareSlots(AreaSlots(SyncArea::UserTones), {}, instrument, target);
  // Every slot of the area gets a row, differing or not.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kBankSize));
  EXPECT_EQ(CountDiffering(rows), 1u);
  EXPECT_EQ(rows[9].instrumentName, NameAt(instrument.ToneBanks[0][9].Data, kToneNameOffset));
  // The read name holds one space after the 11 written characters, as the name field is read back
  // whole.
  EXPECT_EQ(rows[9].targetName, "Pad Changed ");
  EXPECT_EQ(rows[9].differingBytes, DifferingBytes(instrument.ToneBanks[0][9].Data, target.ToneBanks[0][9].Data));

  const auto performances = CompareSlots(AreaSlots(SyncArea::UserPerformances), {}, instrument, target);
  EXPECT_EQ(CountDiffering(performances), 1u);
  // A performance slot's bytes include its parts, so the one flipped part byte counts as 1
  // differing byte.
  EXPECT_EQ(performances[4].differingBytes, 1u) << "a part of a performance is part of its slot";
  EXPECT_EQ(performances[4].instrumentName, performances[4].targetName);
}

TEST(SyncPlan, TheArrowCyclesOnlyThroughDirectionsTheRowCanTake) {
  // With no base the row is BothChanged, starts at Skip, and may go either way. The arrow cycles
  // Skip, ToInstrument, ToTarget, then Skip again.
  SyncRow row = CompareSlot({}, {}, Bytes(1), Bytes(2));
  row.direction = NextDirection(row);
  EXPECT_EQ(row.direction, SyncDirection::ToInstrument);
  row.direction = NextDirection(row);
  EXPECT_EQ(row.direction, SyncDirection::ToTarget);
  row.direction = NextDirection(row);
  EXPECT_EQ(row.direction, SyncDirection::Skip);
  SyncRow same = CompareSlot({}, {}, Bytes(1), Bytes(1));
  EXPECT_EQ(NextDirection(same), SyncDirection::Skip) << "an equal slot goes nowhere";
  SyncRow empty = CompareSlot({}, {}, Bytes(1), {});
  // With the target empty there is nothing to send in either direction, so only Skip is offered.
  EXPECT_EQ(NextDirection(empty), SyncDirection::Skip) << "nothing to send from an empty side";

  std::vector<SyncRow> rows{row, same, empty};
  rows[0].direction = SyncDirection::ToInstrument;
  // SlotsGoing counts a row only if its direction is one the row can take. The Same row forced to
  // ToInstrument is left out.
  rows[1].direction = SyncDirection::ToInstrument;  // not a direction it can take: never goes
  EXPECT_EQ(SlotsGoing(rows, SyncDirection::ToInstrument).size(), 1u);
  EXPECT_TRUE(SlotsGoing(rows, SyncDirection::ToTarget).empty());
}

TEST(SyncPlan, TheLastKnownStateIsTheBaseOnlyForSlotsItKnowsWhole) {
  testing::ScratchFolder folder;
  Instrument known, instrument, target;
  testing::FillInstrument(known, 1);
  instrument = known;
  target = known;
  // These changes come after the known snapshot, so the instrument has moved on from the base in
  // both slots.
  instrument.ToneBanks[0][3].Data[20] ^= 1;               // moved on since it was last known
  instrument.PerformanceBanks[0][2].Parts[4][20] ^= 1;
  LastKnownState state(folder.path());
  const auto now = std::chrono::system_clock::now();
  // The known state is recorded for tone 4 and performance 3, from the unchanged image.
  for (const SyncSlot& slot : {SyncSlot{SyncSlotKind::Tone, 3}, SyncSlot{SyncSlotKind::Performance, 2}})
    state.RecordFromImage(known, SlotBlocks(slot), now);
  // Forgetting one block inside the recorded performance leaves that slot only partly known.
  state.Forget({BlockKind::UserPart, 2, 9});  // one part of the performance not known
  const SlotBase base = [&](const SyncSlot& slot) { return KnownSlotBytes(state, slot); };
  const auto tones = CompareSlots({{SyncSlotKind::Tone, 3}}, base, instrument, target);
  // Tone 4's base is whole. The instrument differs from it and the target does not, so the change
  // is the instrument's and goes to the target.
  EXPECT_EQ(tones[0].state, SlotState::ChangedOnInstrument);
  EXPECT_EQ(tones[0].direction, SyncDirection::ToTarget);
  const auto performances = CompareSlots({{SyncSlotKind::Performance, 2}}, base, instrument, target);
  EXPECT_FALSE(performances[0].baseKnown) << "a slot known in part has no base";
  // Without a base, the performance falls to BothChanged even though only the instrument moved.
  EXPECT_EQ(performances[0].state, SlotState::BothChanged);
}

// For every slot of every area, the slot's bytes are its blocks laid end to end. Storing them must
// fill the same blocks, and each block must map back to its slot.
TEST(SyncSlots, SlotBytesSplitBackIntoTheBlocksTheyCameFrom) {
  Instrument from, to;
  testing::FillInstrument(from, 3);
  for (SyncArea area : kSyncAreas)
    for (const SyncSlot& slot : AreaSlots(area)) {
      const ByteString bytes = SlotBytes(from, slot);
      ASSERT_EQ(bytes.size(), SlotSize(slot)) << SlotText(slot);
      ASSERT_TRUE(StoreSlot(to, slot, bytes)) << SlotText(slot);
      for (const BlockRef& block : SlotBlocks(slot)) {
        EXPECT_EQ(SlotOfBlock(block), slot) << SlotText(slot);
        EXPECT_EQ(*BlockData(to, block), *BlockData(from, block)) << SlotText(slot);
      }
    }
  // A performance slot is its common block plus kPartCount parts. A drum kit slot is block 0 plus
  // four key blocks.
  EXPECT_EQ(SlotSize({SyncSlotKind::Performance, 0}), kPerformanceCommonSize + kPartCount * kPartSize);
  EXPECT_EQ(SlotSize({SyncSlotKind::DrumKit, 1}), kDrumBlock0Size + 4 * kDrumKeyBlockSize);
  // Bytes one short of a tone are refused.
  EXPECT_FALSE(StoreSlot(to, {SyncSlotKind::Tone, 0}, ByteString(kToneSize - 1, 0)));
  to.ToneBanks[0][5].Data.clear();
  // A slot whose data is cleared yields no bytes.
  EXPECT_TRUE(SlotBytes(to, {SyncSlotKind::Tone, 5}).empty());
}

TEST(SyncSlots, LocationsAsThePanelNumbersThemAndListsOfThem) {
  // Slots are numbered from 1 in three digits, so index 9 reads U:010 and buffer index 2 reads
  // B:003.
  EXPECT_EQ(SlotLocationText({SyncSlotKind::Tone, 9}), "U:010");
  EXPECT_EQ(SlotLocationText({SyncSlotKind::BufferTone, 2}), "B:003");
  EXPECT_EQ(SlotText({SyncSlotKind::DrumKit, 1}), "drum kit U:002");

  std::string error;
  // Items are separated by commas. A bare location names every kind at that number, and
  // kind/location names only that kind, so this list holds index 9 of any kind, tone index 10, and
  // buffer tone index 2.
  const auto list = ParseSlotList("U:010,tone/U:011,buffer-tone/B:003", error);
  ASSERT_TRUE(list) << error;
  EXPECT_TRUE(SlotListHolds(*list, {SyncSlotKind::Tone, 9}));
  EXPECT_TRUE(SlotListHolds(*list, {SyncSlotKind::Performance, 9})) << "a bare location names every kind there";
  EXPECT_TRUE(SlotListHolds(*list, {SyncSlotKind::Tone, 10}));
  EXPECT_FALSE(SlotListHolds(*list, {SyncSlotKind::Performance, 10}));
  EXPECT_TRUE(SlotListHolds(*list, {SyncSlotKind::BufferTone, 2}));
  EXPECT_FALSE(SlotListHolds(*list, {SyncSlotKind::Tone, 2}));
  // Refused here: U:000 and U:129 as numbers outside those accepted, a missing prefix, an unknown
  // prefix, a tone at a buffer location, an unknown kind, a non-digit, and the empty list.
  for (const char* wrong : {"U:000", "U:129", "010", "X:010", "tone/B:001", "voice/U:001", "U:01x", ""})
    EXPECT_FALSE(ParseSlotList(wrong, error)) << wrong;
}

TEST(SyncTarget, ABankFileWrittenBackChangesOnlyTheCopiedSlots) {
  testing::ScratchFolder folder;
  Instrument file, instrument;
  testing::FillInstrument(file, 1);
  testing::FillInstrument(instrument, 2);
  const auto path = folder / "tones.rtb";
  // The file is a tone bank image built from the first filled instrument. The instrument to copy
  // from is filled differently.
  testing::WriteBytes(path, BuildFileImage(file, "rtb"));
  std::string error;
  auto target = LoadSyncTarget(path, error);
  ASSERT_TRUE(target) << error;
  // A tone bank file holds one slot per bank position and offers the user tone area only.
  EXPECT_EQ(target->heldSlots.size(), static_cast<std::size_t>(kBankSize));
  EXPECT_EQ(target->areas, std::vector<SyncArea>{SyncArea::UserTones});

  const std::vector<SyncSlot> copied{{SyncSlotKind::Tone, 3}, {SyncSlotKind::Tone, 77}, {SyncSlotKind::Performance, 1}};
  // The two tones are copied and the performance is refused, so the count returned is 2.
  EXPECT_EQ(CopySlotsInto(*target, instrument, copied), 2u) << "a bank file of tones takes no performance";
  ASSERT_TRUE(WriteSyncTarget(*target, error)) << error;
  // The file written back must equal a fresh image of the original with only the two copied tones
  // replaced, byte for byte.
  Instrument expected = file;
  expected.ToneBanks[0][3] = instrument.ToneBanks[0][3];
  expected.ToneBanks[0][77] = instrument.ToneBanks[0][77];
  EXPECT_EQ(testing::ReadBytes(path), BuildFileImage(expected, "rtb"));
}

TEST(SyncTarget, ALibraryHoldsItsEntriesAsTheFirstSlotsAndKeepsItsFormat) {
  testing::ScratchFolder folder;
  Instrument instrument;
  testing::FillInstrument(instrument, 4);
  std::vector<ByteString> entries{InitialEntry(EntryKind::Tone), InitialEntry(EntryKind::Tone), InitialEntry(EntryKind::Tone)};
  const auto path = folder / "pads.rtl";
  testing::WriteBytes(path, BuildEntryFile(EntryKind::Tone, entries, EntryFileFormat::Library, kDefaultDeviceId));
  std::string error;
  auto target = LoadSyncTarget(path, error);
  ASSERT_TRUE(target) << error;
  // A library of three entries holds exactly three slots, the first three user tones.
  ASSERT_EQ(target->heldSlots.size(), 3u);
  const auto rows = CompareSlots(AreaSlots(SyncArea::UserTones), {}, instrument, target->image);
  // Slot index 3 lies past the three entries, so the file side is Empty there.
  EXPECT_EQ(rows[3].state, SlotState::Empty) << "past the library's end the file holds nothing";
  CopySlotsInto(*target, instrument, {{SyncSlotKind::Tone, 1}});
  ASSERT_TRUE(WriteSyncTarget(*target, error)) << error;
  const ByteString written = testing::ReadBytes(path);
  // The library keeps its format and length of three tones, with its second entry replaced by the
  // instrument's tone at index 1.
  ASSERT_EQ(written.size(), 3 * kToneSize);
  EXPECT_EQ(ByteString(written.begin() + kToneSize, written.begin() + 2 * kToneSize), instrument.ToneBanks[0][1].Data);
}

TEST(SyncTarget, AFileWithUnsoundMessagesIsNotTakenSinceWritingItBackWouldLoseThem) {
  testing::ScratchFolder folder;
  Instrument file;
  testing::FillInstrument(file, 1);
  ByteString image = BuildFileImage(file, "rtb");
  // The flipped byte lies inside the sixth tone message.
  image[kToneMessage * 5 + 20] ^= 1;  // a checksum no longer fits
  testing::WriteBytes(folder / "broken.rtb", image);
  testing::WriteBytes(folder / "short.rtb", ByteString(100, 0));
  std::string error;
  EXPECT_FALSE(LoadSyncTarget(folder / "broken.rtb", error));
  // The load is refused and the error counts the message passed over.
  EXPECT_NE(error.find("1 message passed over"), std::string::npos) << error;
  EXPECT_FALSE(LoadSyncTarget(folder / "short.rtb", error));
  // A 100-byte file is refused too, and its error names the size.
  EXPECT_NE(error.find("100 bytes"), std::string::npos) << error;
}

}  // namespace
}  // namespace patchora
