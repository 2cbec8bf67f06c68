// A grid or tone selector choice through the editing model: the chosen record goes into the
// edit buffer unsent, the instrument is told the choice, and the whole choice is one undo step
// whose undo puts the old blocks back in the image and sends them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/InitialRecords.h"
#include "core/PartReference.h"
#include "core/SysexCodec.h"
#include "midi/MidiTestDoubles.h"
#include "model/BankChoice.h"
#include "params/PartMap.h"
#include "params/SystemMap.h"
#include "sim/SimMemory.h"

namespace patchora {
namespace {

using test::ChangeLog;
using test::RecordingOutput;

// Used for the system block's current bank and current number messages that a choice sends.
const BlockRef kCommon{BlockKind::PerformanceCommon};
const BlockRef kSystem{BlockKind::System};

// Takes `data` by value, so the caller's record is left unchanged and a marked copy is returned.
ByteString Marked(ByteString data, std::size_t offset, std::uint8_t value) {
  data[offset] = value;
  return data;
}

struct BankChoice : ::testing::Test {
  // Starts from the initial memory and makes the records the tests choose differ from the edit
  // buffer. These are performance bank 1 row 4, tone bank 2 row 7 and drum kit 5, so loading any
  // of them shows as a change.
  BankChoice() {
    FillInitialMemory(inst);
    // Records that differ from the edit buffer.
    PerformanceRecord& perf = inst.PerformanceBanks[1][4];
    StorePerformanceCommon(perf, Marked(InitialPerformanceCommon(), 20, 9));
    for (int p = 0; p < kPartCount; ++p) perf.Parts[static_cast<std::size_t>(p)] = Marked(InitialPart(), 20, 3);
    StoreToneData(inst.ToneBanks[2][7], Marked(InitialTone(), 30, 0x33));
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      inst.DrumKits[5].Blocks[static_cast<std::size_t>(b)] = ByteString(DrumBlockSize(b), static_cast<std::uint8_t>(0x10 + b));
    // Part 2 is the current part. The tone and drum choices therefore write part 2's reference,
    // and the tone choice loads into part tone 2.
    model.Select(Selection::CurrentPart, 2, nullptr);
  }
  ByteString Dt1(const BlockRef& block, std::uint8_t offset, const ByteString& data) const {
    return BuildDt1(inst.DeviceId, AddressOf(block, offset), data);
  }
  // Searches every message sent since `out.sysex` was last cleared.
  bool Sent(const ByteString& message) const { return std::find(out.sysex.begin(), out.sysex.end(), message) != out.sysex.end(); }
  // Snapshots the whole edit buffer in a fixed order (common, parts, part tones, drum kit blocks),
  // so one comparison after undo covers every block.
  std::vector<ByteString> EditBuffer() const {
    std::vector<ByteString> blocks{inst.Buffer.PerformanceCommon};
    blocks.insert(blocks.end(), inst.Buffer.Parts.begin(), inst.Buffer.Parts.end());
    blocks.insert(blocks.end(), inst.Buffer.PartTones.begin(), inst.Buffer.PartTones.end());
    blocks.insert(blocks.end(), inst.Buffer.DrumKitBlocks.begin(), inst.Buffer.DrumKitBlocks.end());
    return blocks;
  }

  Instrument inst;
  RecordingOutput out;
  EditModel model{inst, out};
  // Its address is passed as the origin of each choice, and the recorded changes must carry that
  // address.
  const int origin = 0;
};

TEST_F(BankChoice, AChoiceLoadsTheRecordUnsentTellsTheInstrumentAndIsOneUndoStep) {
  const struct {
    const char* what;
    std::function<void(EditModel&)> choose;
    std::string_view step;
    // Only the listed blocks are checked. For the performance these are the common and the last
    // part (index 15).
    std::vector<std::pair<BlockRef, ByteString>> loaded;  // edit-buffer blocks and what they hold after
    std::vector<ByteString> told;                         // messages sent for the choice
  } cases[] = {
      {"performance P005",
       [&](EditModel& m) {
         m.Select(Selection::CurrentPerformanceBank, 1, nullptr);
         ChoosePerformanceRow(m, 4, &origin);
       },
       kChoosePerformance,
       {{kCommon, inst.PerformanceBanks[1][4].Common}, {{BlockKind::Part, 15, 0}, inst.PerformanceBanks[1][4].Parts[15]}},
       {Dt1(kSystem, kSystemCurrentBankOffset, {1}), Dt1(kSystem, kSystemCurrentNumberOffset, {4})}},
      {"tone B2-008",
       [&](EditModel& m) {
         m.Select(Selection::CurrentToneBank, 2, nullptr);
         // The empty callback is the builder that the drum and preset choices take; here it is
         // never needed.
         ChooseToneRow(m, 7, &origin, {});
       },
       kChooseTone,
       {{{BlockKind::PartTone, 2, 0}, inst.ToneBanks[2][7].Data}},
       {Dt1({BlockKind::Part, 2, 0}, 0, {PartReferenceOfTone(2, 7)->group}),
        Dt1({BlockKind::Part, 2, 0}, 1, {PartReferenceOfTone(2, 7)->bank, PartReferenceOfTone(2, 7)->number})}},
      {"drum kit P04 into temporary kit 2",
       [&](EditModel& m) {
         m.Select(Selection::CurrentDrumKit, 1, nullptr);
         // Row 5 goes into temporary kit 1, because drum kit selection 1 is current.
         ChooseDrumRow(m, 5, &origin, {});
       },
       kChooseDrumKit,
       {{{BlockKind::TempDrumBlock, 1, 0}, inst.DrumKits[5].Blocks[0]}, {{BlockKind::TempDrumBlock, 1, 4}, inst.DrumKits[5].Blocks[4]}},
       {Dt1({BlockKind::Part, 2, 0}, 0, {PartReferenceOfDrumRow(5)->group})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ByteString> before = EditBuffer();
    const std::size_t steps = model.UndoCount();
    out.sysex.clear();
    ChangeLog log(model);
    c.choose(model);

    for (const auto& [block, data] : c.loaded) {
      EXPECT_EQ(model.Block(block), data);
      // The loaded block itself must not go out as a whole-block DT1.
      EXPECT_FALSE(Sent(Dt1(block, 0, data)));  // the instrument loads the record itself
      EXPECT_TRUE(std::any_of(log.changes.begin(), log.changes.end(), [&](const Change& ch) {
        // Each loaded block must appear in a change marked Outside that carries the choice's
        // origin.
        return ch.Touches(block) && ch.origin == &origin && ch.source == ChangeSource::Outside;
      }));
    }
    for (const ByteString& message : c.told) EXPECT_TRUE(Sent(message));
    EXPECT_EQ(model.UndoCount(), steps + 1);
    EXPECT_EQ(model.UndoText(), c.step);

    out.sysex.clear();
    // Undo must restore the whole edit buffer and send each loaded block whole, with the contents
    // it holds after the undo.
    model.Undo();
    EXPECT_EQ(EditBuffer(), before);
    for (const auto& [block, data] : c.loaded) EXPECT_TRUE(Sent(Dt1(block, 0, model.Block(block))));
  }
}

// This fixture never changes the drum kit selection, so a chosen kit loads into temporary kit 0.
TEST_F(BankChoice, AKitWithAMissingBlockIsBuiltBeforeItIsLoaded) {
  inst.DrumKits[6] = inst.DrumKits[5];
  // Clearing block 3 makes kit 6 incomplete, so choosing it must call the builder first.
  inst.DrumKits[6].Blocks[3].clear();
  std::vector<int> built;
  ChooseDrumRow(model, 6, nullptr, [&](int row) {
    built.push_back(row);
    // The builder writes through `model.image()`, and the choice then loads the block it built,
    // filled with 0x7F.
    model.image().DrumKits[6].Blocks[3] = ByteString(DrumBlockSize(3), 0x7F);
  });
  EXPECT_EQ(built, std::vector<int>{6});
  EXPECT_EQ(model.Block({BlockKind::TempDrumBlock, 0, 3}), ByteString(DrumBlockSize(3), 0x7F));

  // A kit nobody builds is not loaded: the temporary kit keeps what it held.
  inst.DrumKits[7] = inst.DrumKits[5];
  inst.DrumKits[7].Blocks[0] = ByteString(DrumBlockSize(0), 0x01);
  inst.DrumKits[7].Blocks[1].clear();
  const ByteString held = model.Block({BlockKind::TempDrumBlock, 0, 0});
  ChooseDrumRow(model, 7, nullptr, {});
  // Kit 7 lacks block 1 and has no builder. Its block 0 differs from the temporary kit's, yet the
  // temporary kit keeps what it held.
  EXPECT_EQ(model.Block({BlockKind::TempDrumBlock, 0, 0}), held);
}

TEST_F(BankChoice, APresetToneAsksForThePartToneThatTheInstrumentBuilds) {
  std::vector<int> asked;
  // The call selects tone bank 2, number 0, and asks the callback once, for part 2, the current
  // part.
  ChoosePresetTone(model, 129, nullptr, [&](int part) { asked.push_back(part); });  // B2-001
  EXPECT_EQ(model.Selected(Selection::CurrentToneBank), 2);
  EXPECT_EQ(model.Selected(Selection::CurrentToneNumber), 0);
  EXPECT_EQ(asked, std::vector<int>{2});
  model.Select(Selection::CurrentToneBank, 0, nullptr);
  ChooseToneRow(model, 1, nullptr, [&](int part) { asked.push_back(part); });
  // A user-bank row is loaded from the image without calling the callback.
  EXPECT_EQ(asked.size(), 1u);  // a user tone is the image's own
}

TEST_F(BankChoice, AKitModeTakesTheReferenceOfTheFirstPartPlayingTheKitInOneStep) {
  const PartReferenceBytes kit = *PartReferenceOfDrumRow(9);
  // Makes part 0 a kit part playing drum row 9's reference, as the setup step that `ChooseKitMode`
  // copies from.
  ASSERT_TRUE(model.Apply({BlockKind::Part, 0, 0}, {{kPartTypeOffset, {2}}, {0, {kit.group}}, {1, {kit.bank, kit.number}}},
                          nullptr, "setup"));
  const ByteString before = model.Block({BlockKind::Part, 2, 0});
  out.sysex.clear();
  ChooseKitMode(model, 1, &origin);
  const ByteString& part = model.Block({BlockKind::Part, 2, 0});
  EXPECT_EQ(part[kPartTypeOffset], 2);
  EXPECT_EQ(ByteString(part.begin(), part.begin() + kPartReferenceLength), (ByteString{kit.group, kit.bank, kit.number}));
  // Only the part-type byte is sent. The copied reference bytes are stored in the image unsent.
  EXPECT_EQ(out.sysex, std::vector<ByteString>{Dt1({BlockKind::Part, 2, 0}, kPartTypeOffset, {2})});
  EXPECT_EQ(model.UndoText(), kChooseDrumKit);
  model.Undo();
  EXPECT_EQ(model.Block({BlockKind::Part, 2, 0}), before);
}

// Bank 0 is emptied except row 3, which gets a common of its own. Bank 1's rows are named `Preset
// n`, so each lent name shows which row it came from.
TEST_F(BankChoice, AnUnnamedBankLendsThePresetNamesToEmptyUserRecords) {
  for (auto& record : inst.PerformanceBanks[0]) record = PerformanceRecord{};
  StorePerformanceCommon(inst.PerformanceBanks[0][3], Marked(InitialPerformanceCommon(), 20, 1));
  for (int n = 0; n < kBankSize; ++n) inst.PerformanceBanks[1][static_cast<std::size_t>(n)].Name = "Preset " + std::to_string(n);
  ChangeLog log(model);
  ChoosePerformanceBank(model, 0, true, &origin);
  EXPECT_EQ(inst.PerformanceBanks[0][0].Name, "Preset 0");
  EXPECT_EQ(inst.PerformanceBanks[0][127].Name, "Preset 127");
  EXPECT_EQ(inst.PerformanceBanks[0][3].Name, "BasicPerform");  // its common's name
  const auto renamed = std::count_if(log.changes.begin(), log.changes.end(), [](const Change& c) {
    // Counts the renames of bank 0's user commons, each matched at the change's own index.
    return c.Touches({BlockKind::UserPerformanceCommon, c.block.index, 0}) && c.source == ChangeSource::Outside;
  });
  // Every row except row 3, which keeps its own common's name.
  EXPECT_EQ(renamed, kBankSize - 1);
  EXPECT_EQ(model.Selected(Selection::CurrentPerformanceBank), 0);
  EXPECT_EQ(out.sysex.back(), Dt1(kSystem, kSystemCurrentBankOffset, {0}));

  // A named bank lends nothing; without `send` nothing goes out.
  out.sysex.clear();
  inst.PerformanceBanks[1][5].Name = "Changed";
  // Bank 1 is named, so bank 0's row 5 keeps the name lent before, and with `send` false no
  // message goes out.
  ChoosePerformanceBank(model, 1, false, &origin);
  EXPECT_EQ(inst.PerformanceBanks[0][5].Name, "Preset 5");
  EXPECT_TRUE(out.sysex.empty());
}

}  // namespace
}  // namespace patchora
