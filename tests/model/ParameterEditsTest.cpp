// The exact bytes an edit of each block kind stores and sends through the editing model: the
// controls of the tone, part, performance, system and drum kit editors, the pop-up slider's
// units and the choice menus' entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/InitialRecords.h"
#include "midi/MidiTestDoubles.h"
#include "model/EditModel.h"
#include "params/DrumKitMap.h"
#include "params/ParameterMap.h"

namespace patchora {
namespace {

using test::RecordingOutput;

// A DT1 with device ID 10h framed by hand: address then data, and the checksum over them.
ByteString Dt1(std::initializer_list<std::uint8_t> addressAndData) {
  // The fixed header of every DT1 these tests expect, including device ID 10h; the address and
  // data bytes follow it.
  ByteString m{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12};
  unsigned sum = 0;
  for (auto b : addressAndData) {
    m.push_back(b);
    sum += b;
  }
  // Makes the sum of the address and data plus this byte a multiple of 128. For {0x02, 0x00, 0x00,
  // 0x2A, 1} the sum is 45, giving 128 - 45 = 83. The outer % 128 turns a sum that is already a
  // multiple of 128 into 0 rather than 128.
  m.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
  m.push_back(0xF7);
  return m;
}

// Fills every block the tests touch with initial content, so an edit finds a block to change
// instead of being refused as never received.
struct Edits : ::testing::Test {
  Edits() {
    EnsurePerformanceCommon(inst.Buffer);
    for (int p = 0; p < kPartCount; ++p) {
      EnsurePart(inst.Buffer, p);
      EnsurePartTone(inst.Buffer, p);
    }
    // In each kit, block 0 gets the kit's common layout and every other block gets the layout its
    // key block reports.
    for (int kit = 0; kit < kTemporaryDrumKits; ++kit)
      for (int block = 0; block < kDrumBlocksPerKit; ++block)
        inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(kit, block))] =
            InitialBlock(block == 0 ? MapKind::DrumCommon : DrumKeyBlock(block)->kind);
    inst.SystemBlock = InitialSystemBlock();
  }
  // inst and out are declared before model, so the language constructs them first and model can be
  // built from them.
  Instrument inst;
  RecordingOutput out;
  EditModel model{inst, out};
  const BlockRef common{BlockKind::PerformanceCommon};
  const BlockRef system{BlockKind::System};
};

// One accepted edit: the message it sends.
struct SentCase {
  const char* what;
  ParamRef ref;
  int value;
  ByteString sent;
};

TEST_F(Edits, EachEditSendsOneMessageAtItsAddress) {
  // The first case is spelled out byte by byte to check Dt1 itself: 74 = 0x4A, and 2 + 2 + 0x2B +
  // 0x4A = 121 leaves checksum 7. Part 5 (index 4) addresses 0x14 and part 1 addresses 0x10, as
  // the slider test's message shows.
  const SentCase cases[] = {
      {"cutoff of part 3's tone", {{BlockKind::PartTone, 2}, 43}, 64 + 10,
       {0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x02, 0x02, 0x00, 0x2B, 0x4A, 0x07, 0xF7}},
      {"tone LFO filter on", {{BlockKind::PartTone, 0}, 42}, 1, Dt1({0x02, 0x00, 0x00, 0x2A, 1})},
      {"tone LFO filter off", {{BlockKind::PartTone, 0}, 42}, 0, Dt1({0x02, 0x00, 0x00, 0x2A, 0})},
      {"part level", {{BlockKind::Part, 4}, 3}, 90, Dt1({0x01, 0x00, 0x14, 0x03, 90})},
      {"hold pedal reverse", {{BlockKind::System}, 5}, 1, Dt1({0, 0, 0, 0x05, 1})},
      {"octave +1 (menu entry 4)", {{BlockKind::PerformanceCommon}, 67}, 4, Dt1({0x01, 0x00, 0x00, 0x43, 4})},
      {"lower part 4 (menu)", {{BlockKind::PerformanceCommon}, 55}, 3, Dt1({0x01, 0x00, 0x00, 0x37, 3})},
      {"C4 knob aftertouch (menu)", {{BlockKind::PerformanceCommon}, 61}, 21, Dt1({0x01, 0x00, 0x00, 0x3D, 21})},
      {"kit 2 reverb send", {{BlockKind::TempDrumBlock, 1, 0}, 36}, 90, Dt1({0x03, 0x01, 0x00, 0x24, 90})},
      {"kit 2 chorus send", {{BlockKind::TempDrumBlock, 1, 0}, 35}, 45, Dt1({0x03, 0x01, 0x00, 0x23, 45})},
      {"kit 2 key level", {{BlockKind::TempDrumBlock, 1, 2}, 36}, 110, Dt1({0x03, 0x01, 0x02, 0x24, 0x6E})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the size check counts only this edit's messages.
    out.sysex.clear();
    ASSERT_TRUE(model.Set(c.ref, c.value, nullptr));
    ASSERT_EQ(out.sysex.size(), 1u);
    EXPECT_EQ(out.sysex[0], c.sent);
    // Every value here lies in 0-127, so the stored byte equals the value given.
    EXPECT_EQ((*BlockData(inst, c.ref.block))[c.ref.offset], c.value);
  }
  // The octave byte holds menu entry 4, but the text shown for it is "1".
  EXPECT_EQ(ShownText(MapKind::PerformanceCommon, inst.Buffer.PerformanceCommon, 67), "1");
  EXPECT_EQ(ShownText(MapKind::DrumCommon, inst.Buffer.DrumKitBlocks[1], 36), "90");
}

TEST_F(Edits, RefusedEditsStoreAndSendNothing) {
  // Emptied blocks stand for a part tone and a part the instrument never sent; edits to them must
  // be refused.
  inst.Buffer.PartTones[1].clear();
  inst.Buffer.Parts[5].clear();
  const struct {
    const char* what;
    ParamRef ref;
    int value;
  } cases[] = {
      {"a switch is 0 or 1", {{BlockKind::PartTone, 0}, 42}, 2},
      {"tone source group is 1-2", {{BlockKind::PartTone, 0}, 0}, 3},
      {"MFX types 0-42", {{BlockKind::PartTone, 0}, 16}, 43},
      {"past the tone", {{BlockKind::PartTone, 0}, 48}, 0},
      {"a tone never received", {{BlockKind::PartTone, 1}, 43}, 64},
      {"fine tune above 100", {{BlockKind::Part, 4}, 11}, 101},
      {"fine tune below -100", {{BlockKind::Part, 4}, 11}, -101},
      {"voice reserve 0-64", {{BlockKind::Part, 4}, 31}, 65},
      {"fine tune of a part never received", {{BlockKind::Part, 5}, 11}, 0},
      {"no part 17", {{BlockKind::Part, 16}, 11}, 0},
      {"tempo below 20", {{BlockKind::PerformanceCommon}, 65}, 19},
      {"tempo above 250", {{BlockKind::PerformanceCommon}, 65}, 251},
      {"transpose 28-100", {{BlockKind::PerformanceCommon}, 52}, 101},
      {"transmit channel 0-16", {{BlockKind::PerformanceCommon}, 51}, 17},
      {"keyboard mode menu has three entries", {{BlockKind::PerformanceCommon}, 74}, 3},
      {"no menu entry before the first", {{BlockKind::PerformanceCommon}, 74}, -1},
      {"master key shift 40-88", {{BlockKind::System}, 1}, 39},
  };
  // A full copy, so that each group of blocks can be checked afterwards for no change at all.
  const Instrument before = inst;
  for (const auto& c : cases) EXPECT_FALSE(model.Set(c.ref, c.value, nullptr)) << c.what;
  // A byte of a two-byte value is checked with its partner: fine tune 1 * 128 + 101 - 128,
  // tempo 0 * 128 + 10.
  EXPECT_FALSE(model.SetByte({{BlockKind::Part, 4}, 12}, 101, nullptr));
  EXPECT_FALSE(model.SetByte({common, 66}, 10, nullptr));
  // Part 2's tone was emptied above, so its name cannot be set.
  EXPECT_FALSE(model.SetName({BlockKind::PartTone, 1}, "Empty", nullptr));
  EXPECT_FALSE(model.SetName({BlockKind::Part, 0}, "No name", nullptr));  // a part has no name
  // No refusal, of any kind, may send a message.
  EXPECT_TRUE(out.sysex.empty());
  EXPECT_EQ(inst.Buffer.PartTones, before.Buffer.PartTones);
  EXPECT_EQ(inst.Buffer.Parts, before.Buffer.Parts);
  EXPECT_EQ(inst.Buffer.PerformanceCommon, before.Buffer.PerformanceCommon);
  EXPECT_EQ(inst.SystemBlock, before.SystemBlock);
}

// Regression: a fine-tune edit used to send only the low byte to 0C, so crossing 0 cents left
// the instrument's high byte at its old value.
TEST_F(Edits, TwoByteValuesGoAsOneMessageWithBothBytes) {
  const BlockRef part5{BlockKind::Part, 4};
  // Fine tune goes out as value + 128 split into 7-bit bytes: -1 → 127 → 00 7F, 0 → 128 → 01 00,
  // 100 → 228 → 01 64. Each message starts at the high byte's address, 0x0B.
  for (int fine : {-1, 0, 100}) ASSERT_TRUE(model.Set({part5, 11}, fine, nullptr));
  EXPECT_EQ(out.sysex, (std::vector<ByteString>{Dt1({0x01, 0x00, 0x14, 0x0B, 0x00, 0x7F}),
                                                Dt1({0x01, 0x00, 0x14, 0x0B, 0x01, 0x00}),
                                                Dt1({0x01, 0x00, 0x14, 0x0B, 0x01, 0x64})}));
  EXPECT_EQ(inst.Buffer.Parts[4][11], 1);
  EXPECT_EQ(inst.Buffer.Parts[4][12], 100);
  // Writing the low byte alone also carries the high byte along.
  ASSERT_TRUE(model.SetByte({part5, 12}, 0, nullptr));
  // Byte 12 is the low byte, yet the message starts at 0x0B with the held high byte 01 in front.
  EXPECT_EQ(out.sysex.back(), Dt1({0x01, 0x00, 0x14, 0x0B, 0x01, 0x00}));

  // Tempo has no offset: 128 = 1 * 128 + 0, so the high byte is 1 and the low byte is 0.
  ASSERT_TRUE(model.Set({common, 65}, 128, nullptr));
  EXPECT_EQ(inst.Buffer.PerformanceCommon[65], 1);
  EXPECT_EQ(inst.Buffer.PerformanceCommon[66], 0);
  EXPECT_EQ(out.sysex.back(), Dt1({0x01, 0x00, 0x00, 0x41, 0x01, 0x00}));
  // With the high byte still 1, low byte 100 gives tempo 228, which is in range, so the edit is
  // accepted.
  ASSERT_TRUE(model.SetByte({common, 66}, 100, nullptr));
  EXPECT_EQ(out.sysex.back(), Dt1({0x01, 0x00, 0x00, 0x41, 0x01, 0x64}));
}

TEST_F(Edits, NamesArePaddedAndSentAsTwelveMessagesInCharacterOrder) {
  // area and sub are the first two address bytes, and first is the offset of the name's first
  // character within the block.
  struct Case { BlockRef block; const char* text; std::uint8_t area, sub, first; const char* stored; };
  const Case cases[] = {
      {{BlockKind::PartTone, 15}, "Pad", 0x02, 0x0F, 0x04, "Pad         "},
      {{BlockKind::PerformanceCommon}, "Strings", 0x01, 0x00, 0x00, "Strings     "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    out.sysex.clear();
    ASSERT_TRUE(model.SetName(c.block, c.text, nullptr));
    ASSERT_EQ(out.sysex.size(), 12u);
    // Each character of the space-padded twelve goes in its own message, at the next offset.
    for (std::uint8_t i = 0; i < 12; ++i)
      EXPECT_EQ(out.sysex[i], Dt1({c.area, c.sub, 0x00, static_cast<std::uint8_t>(c.first + i),
                                   static_cast<std::uint8_t>(c.stored[i])}));
  }
  EXPECT_EQ(inst.Buffer.PartToneNames[15], "Pad         ");
  EXPECT_EQ(ShownText(MapKind::PerformanceCommon, inst.Buffer.PerformanceCommon, 0), "Strings     ");
}

TEST_F(Edits, AFavouriteIsItsBankAndNumberInOneStep) {
  // Favourite 3 becomes preset performance 9; its bank byte already says preset and is sent
  // with the number all the same.
  ASSERT_TRUE(model.Apply(system, {{11, {1}}, {19, {9}}}, nullptr, "Favourite 3"));
  EXPECT_EQ(inst.SystemBlock[11], 1);
  EXPECT_EQ(inst.SystemBlock[19], 9);
  EXPECT_EQ(out.sysex, (std::vector<ByteString>{Dt1({0, 0, 0, 0x0B, 1}), Dt1({0, 0, 0, 0x13, 9})}));
  // Both bytes form one undo step.
  EXPECT_EQ(model.UndoCount(), 1u);
}

TEST_F(Edits, AKeyBlockResetIsOneMessageOfAllItsKeys) {
  ASSERT_TRUE(model.ReplaceBlock({BlockKind::TempDrumBlock, 0, 3}, DrumKeyResetBlock(3), nullptr, "Reset"));
  // Address 03 00 03 00 is block 3 of kit 1, from offset 0.
  ByteString expected{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x03, 0x00, 0x03, 0x00};
  expected.insert(expected.end(), 128, 0x40);
  // 3 + 3 + 128 * 0x40 = 8198, and 8198 % 128 = 6, so the checksum is 122.
  expected.push_back(static_cast<std::uint8_t>((128 - (3 + 3 + 128 * 0x40) % 128) % 128));
  expected.push_back(0xF7);
  ASSERT_EQ(out.sysex.size(), 1u);
  EXPECT_EQ(out.sysex[0], expected);
  // The reset byte 0x40 reads as "CNT" on the pan key.
  EXPECT_EQ(ShownText(MapKind::DrumPan, inst.Buffer.DrumKitBlocks[DrumKitBlockIndex(0, 3)], 127), "CNT");
  // Block 0 is the kit's common block, not a key block, so the reset is refused.
  EXPECT_FALSE(model.ReplaceBlock({BlockKind::TempDrumBlock, 0, 0}, DrumKeyResetBlock(0), nullptr, "Reset"));
  EXPECT_FALSE(model.ReplaceBlock({BlockKind::TempDrumBlock, 2, 1}, DrumKeyResetBlock(1), nullptr, "Reset"));
  // Neither refused reset added a message.
  EXPECT_EQ(out.sysex.size(), 1u);
}

TEST_F(Edits, SliderPositionsBecomeValuesInTheParametersOwnUnits) {
  struct Case { MapKind kind; BlockRef block; std::size_t offset; int position; int value; const char* text; };
  // Positions are offsets into each parameter's range. Tempo position 108 is 128, so position 0 is
  // 20. Transpose 100 shows as "36" and 28 as "-36". Key shift position 0 is the stored 40, shown
  // as "-24".
  const Case cases[] = {
      {MapKind::PerformanceCommon, common, 65, 108, 128, "128 BPM"},
      {MapKind::PerformanceCommon, common, 52, 72, 100, "36"},
      {MapKind::PerformanceCommon, common, 52, 0, 28, "-36"},
      {MapKind::PerformanceCommon, common, 68, 0, 0, "REAL"},
      {MapKind::PerformanceCommon, common, 69, 40, 90, "90 %"},
      {MapKind::PerformanceCommon, common, 13, 9, 7, "7"},  // beyond the top stays at the top
      {MapKind::Part, {BlockKind::Part, 0}, 11, 0, -100, "-100"},
      {MapKind::Part, {BlockKind::Part, 0}, 10, 0, 40, "-24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto domain = SliderDomainOf(c.kind, c.offset);
    ASSERT_TRUE(domain);
    // ValueAt turns the slider position into the parameter's own value, which then goes through
    // the ordinary Set checks.
    ASSERT_TRUE(model.Set({c.block, c.offset}, domain->ValueAt(c.position), nullptr));
    EXPECT_EQ(model.Value({c.block, c.offset}), c.value);
    EXPECT_EQ(model.Text({c.block, c.offset}), c.text);
    // Mapping the value back must give the position, except where the position passed the top;
    // then it gives the maximum.
    EXPECT_EQ(domain->PositionOf(*model.Value({c.block, c.offset})), std::min(c.position, domain->maximum));
  }
  // The first case, tempo 128, was sent as two bytes.
  EXPECT_EQ(out.sysex[0], Dt1({0x01, 0x00, 0x00, 0x41, 0x01, 0x00}));
  // Fine tune -100 + 128 = 28, sent as 00 1C to part 1's block at 0x10.
  EXPECT_THAT(out.sysex, ::testing::Contains(Dt1({0x01, 0x00, 0x10, 0x0B, 0x00, 28})));
  // Key shift is stored raw: position 0 is byte 40.
  EXPECT_EQ(inst.Buffer.Parts[0][10], 40);
  // The initial part: key shift 0, pitch bend range 2 and fine tune 0 at their positions.
  const BlockRef part2{BlockKind::Part, 1};
  // Key shift 0 is byte 64, 24 steps above 40. Fine tune 0 sits 100 steps above -100.
  for (const auto& [offset, position] : {std::pair{10u, 24}, {30u, 2}, {12u, 100}})
    EXPECT_EQ(SliderDomainOf(MapKind::Part, offset)->PositionOf(*model.Value({part2, offset})), position) << offset;
  EXPECT_FALSE(SliderDomainOf(MapKind::PerformanceCommon, 12));  // chorus type is chosen from a menu
  EXPECT_FALSE(SliderDomainOf(MapKind::Part, 7));                // a switch
}

}  // namespace
}  // namespace patchora
