/*
 * Checks the core instrument model: index arithmetic for drum kit blocks and preset tone numbers,
 * storing whole blocks and single bytes along with their mirrored names, 12-character name
 * handling, building buffer and user location dumps, and the initial records. FilledInstrument
 * gives the dump tests an instrument in which every block they read is present, so a missing block
 * shows as an empty dump or a failed lookup instead of passing by accident. The round-trip test
 * ties the builders to the parser: every message a dump produces must parse back, through ParseDt1
 * and BlockData, to the exact bytes stored.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Dumps.h"
#include "core/InitialRecords.h"
#include "core/Instrument.h"
#include "core/Names.h"
#include "core/SysexCodec.h"

namespace patchora {
namespace {

// Every block kind filled with its initial record or a recognisable pattern.
std::unique_ptr<Instrument> FilledInstrument() {
  auto inst = std::make_unique<Instrument>();
  inst->SystemBlock = InitialSystemBlock();
  inst->Buffer.PerformanceCommon = InitialPerformanceCommon();
  for (int p = 0; p < kPartCount; ++p) {
    inst->Buffer.Parts[p] = InitialPart();
    inst->Buffer.PartTones[p] = InitialTone();
    // Setting byte 2 to the part index makes the sixteen part tones differ, so a dump that took
    // the wrong part's tone would fail the round trip.
    inst->Buffer.PartTones[p][2] = static_cast<std::uint8_t>(p);
  }
  for (int i = 0; i < kDrumKitBlockEntries; ++i)
    inst->Buffer.DrumKitBlocks[i] = ByteString(DrumBlockSize(i / 2), static_cast<std::uint8_t>(i));
  for (int n = 0; n < kBankSize; ++n) {
    // Only bank 0 is filled, and only it is read by the user location dumps below.
    StorePerformanceCommon(inst->PerformanceBanks[0][n], InitialPerformanceCommon());
    for (auto& part : inst->PerformanceBanks[0][n].Parts) part = InitialPart();
    StoreToneData(inst->ToneBanks[0][n], InitialTone());
  }
  for (int k = 0; k < kUserDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) inst->DrumKits[k].Blocks[b] = ByteString(DrumBlockSize(b), 0x11);
  return inst;
}

TEST(Instrument, DrumKitBlockEntries) {
  // The entry index is block * 2 + kit: block 1 of kit 1 gives 3, and block 4 of kits 0 and 1
  // gives 8 and 9.
  EXPECT_EQ(DrumKitBlockIndex(1, 1), 3);
  EXPECT_EQ(DrumKitBlockIndex(0, 4), 8);
  EXPECT_EQ(DrumKitBlockIndex(1, 4), 9);
}

TEST(Instrument, RunningPresetToneNumbers) {
  // Running numbers 1 to 512 map to bank (n - 1) / 128 + 1 and number (n - 1) % 128. So 129 gives
  // bank 2, number 0, and 512 gives bank 4, number 127.
  EXPECT_EQ(PresetToneFromRunningNumber(1), (PresetTonePlace{1, 0}));
  EXPECT_EQ(PresetToneFromRunningNumber(129), (PresetTonePlace{2, 0}));
  EXPECT_EQ(PresetToneFromRunningNumber(512), (PresetTonePlace{4, 127}));
  // 0 and 513 fall outside the four 128-tone preset banks.
  EXPECT_FALSE(PresetToneFromRunningNumber(0).has_value());
  EXPECT_FALSE(PresetToneFromRunningNumber(513).has_value());
  // This is the inverse: (3 - 1) * 128 + 4 + 1 = 261.
  EXPECT_EQ(RunningToneNumber(3, 4), 261);
}

TEST(Instrument, PartToneReferenceNamesAPresetBank) {
  // The first three tone bytes are group, bank and number. Groups 1 and 2 each hold two preset
  // banks, so group 2, bank 1 is preset bank 4.
  EXPECT_EQ(PartToneReference(InitialTone()), (PresetTonePlace{1, 81}));
  EXPECT_EQ(PartToneReference(ByteString{2, 1, 5}), (PresetTonePlace{4, 5}));
  EXPECT_FALSE(PartToneReference(ByteString{0, 0, 5}).has_value());  // user bank: no preset
  // Group 3 names no bank, and a block shorter than three bytes gives no reference.
  EXPECT_FALSE(PartToneReference(ByteString{3, 0, 5}).has_value());
  EXPECT_FALSE(PartToneReference(ByteString{1}).has_value());
}

TEST(Instrument, StoringABlockKeepsTheMirroredNames) {
  Instrument inst;
  ByteString tone = InitialTone();
  SetName(tone, kToneNameOffset, "Strings");
  // Storing a tone also updates the name kept beside it, padded with blanks to 12 characters.
  ASSERT_TRUE(StoreBlock(inst, {BlockKind::UserTone, 127, 0}, tone));
  EXPECT_EQ(inst.ToneBanks[0][127].Name, "Strings     ");
  // A part tone's name is mirrored into Buffer.PartToneNames at the part's index.
  ASSERT_TRUE(StoreBlock(inst, {BlockKind::PartTone, 3, 0}, InitialTone()));
  EXPECT_EQ(inst.Buffer.PartToneNames[3], "RS Choir    ");
  ASSERT_TRUE(StoreBlock(inst, {BlockKind::UserPerformanceCommon, 0, 0}, InitialPerformanceCommon()));
  EXPECT_EQ(inst.PerformanceBanks[0][0].Name, "BasicPerform");
  ByteString kit(kDrumBlock0Size, 0);
  SetName(kit, kDrumNameOffset, "My Kit");
  // A block of kDrumBlock0Size bytes for kit 1, with the name at kDrumNameOffset, sets that kit's
  // name.
  ASSERT_TRUE(StoreBlock(inst, {BlockKind::UserDrumBlock, 1, 0}, kit));
  EXPECT_EQ(inst.DrumKits[1].Name(), "My Kit      ");
}

TEST(Instrument, WrongSizesAndEmptyBlocksAreNeverIndexed) {
  Instrument inst;
  // A tone one byte short of 48 is refused, and so is user tone 128, which lies past the last of 0
  // to 127.
  EXPECT_FALSE(StoreBlock(inst, {BlockKind::UserTone, 0, 0}, ByteString(47, 0)));
  EXPECT_FALSE(StoreBlock(inst, {BlockKind::UserTone, 128, 0}, ByteString(48, 0)));
  EXPECT_TRUE(inst.ToneBanks[0][0].Data.empty());
  // A single parameter for a block that was never received is ignored.
  EXPECT_FALSE(StoreBytes(inst, {{BlockKind::PartTone, 0, 0}, 20}, {5}));
  EXPECT_TRUE(inst.Buffer.PartTones[0].empty());
  // Once the part tone holds its initial record, a single byte may change it. Offset 4 is the
  // first name character, so 'X' turns RS Choir into XS Choir in the mirrored name.
  EnsurePartTone(inst.Buffer, 0);
  EXPECT_TRUE(StoreBytes(inst, {{BlockKind::PartTone, 0, 0}, 4}, {'X'}));
  EXPECT_EQ(inst.Buffer.PartToneNames[0], "XS Choir    ");
  // Two bytes at offset 47 would run past the 48-byte tone, so the write is refused.
  EXPECT_FALSE(StoreBytes(inst, {{BlockKind::PartTone, 0, 0}, 47}, {1, 2}));
}

TEST(Names, TypedNamesAreCutPaddedAndPrintable) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Longer names are cut to 12 characters and shorter ones are padded with blanks.
  const Case cases[] = {
      {"Fifteen letters", "Fifteen lett"},
      {"Piano", "Piano       "},
      {"", "            "},
      {"Caf\xC3\xA9\tX", "Caf   X     "},  // each byte above 7Fh and each control becomes a blank
  };
  for (const auto& c : cases) {
    ByteString common = InitialPerformanceCommon();
    ASSERT_TRUE(SetName(common, kPerformanceNameOffset, c.typed));
    EXPECT_EQ(NameAt(common, kPerformanceNameOffset), c.stored);
    // No byte of the block may reach 80h after a name is set, and the block keeps its size.
    for (auto b : common) EXPECT_LT(b, 0x80);
    EXPECT_EQ(common.size(), kPerformanceCommonSize);
  }
  ByteString tooShort(10, 0);
  // A 10-byte block cannot hold a 12-character name at offset 0, so SetName fails and NameAt gives
  // an empty string.
  EXPECT_FALSE(SetName(tooShort, 0, "Name"));
  EXPECT_EQ(NameAt(tooShort, 0), "");
}

TEST(Dumps, BufferDumpKindsAndLengths) {
  auto inst = FilledInstrument();
  // Kind names are matched without regard to case.
  EXPECT_EQ(BuildBufferDump(*inst, "PERFORM", 0), BuildBufferDump(*inst, "perform", 0));
  EXPECT_EQ(BuildBufferDump(*inst, "perform", 0).size(), 87u);
  EXPECT_EQ(BuildBufferDump(*inst, "part", 15).size(), 45u);
  EXPECT_EQ(BuildBufferDump(*inst, "Tone", 3).size(), 60u);
  const ByteString drum = BuildBufferDump(*inst, "drum", 1);
  ASSERT_EQ(drum.size(), 609u);
  // Bytes 6 to 9 of the message are the address; the drum buffer of kit 1 starts at 03 01 00 00.
  EXPECT_EQ(ByteString(drum.begin() + 6, drum.begin() + 10), (ByteString{0x03, 0x01, 0x00, 0x00}));
  EXPECT_EQ(BuildBufferDump(*inst, "drumm", 1).size(), 49u);
  // An unknown kind, or part 16 (parts run 0 to 15), gives an empty dump.
  EXPECT_TRUE(BuildBufferDump(*inst, "drums", 0).empty());
  EXPECT_TRUE(BuildBufferDump(*inst, "part", 16).empty());
  // A cleared block is not sent: its dump is empty, not a message with no data.
  inst->Buffer.Parts[2].clear();
  EXPECT_TRUE(BuildBufferDump(*inst, "part", 2).empty());
}

TEST(Dumps, EveryMessageOfEveryDumpParsesBackToItsBlock) {
  auto inst = FilledInstrument();
  std::vector<ByteString> dumps{BuildBufferDump(*inst, "perform", 0), BuildBufferDump(*inst, "drum", 0)};
  for (int p = 0; p < kPartCount; ++p) {
    dumps.push_back(BuildBufferDump(*inst, "part", p));
    dumps.push_back(BuildBufferDump(*inst, "tone", p));
  }
  for (auto kind : {UserLocationKind::Tone, UserLocationKind::Performance, UserLocationKind::DrumKit})
    for (const auto& e : BuildUserLocationDump(*inst, kind, 1)) dumps.push_back(e);
  int messages = 0;
  for (const auto& dump : dumps) {
    for (const auto& msg : SplitSysex(dump)) {
      const auto parsed = ParseDt1(msg);
      ASSERT_TRUE(parsed.ok()) << RefusalText(parsed.refusal);
      const ByteString* stored = BlockData(*inst, parsed.location.block);
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(parsed.data, *stored);
      ++messages;
    }
  }
  // Counted per dump in order: performance common 1, drum buffer 5, 16 parts and 16 tones 32, user
  // tone 1, user performance 17, user drum kit 5.
  EXPECT_EQ(messages, 1 + 5 + 32 + 1 + 17 + 5);
}

TEST(Dumps, UserLocationDumpShapes) {
  auto inst = FilledInstrument();
  const auto tone = BuildUserLocationDump(*inst, UserLocationKind::Tone, 127);
  ASSERT_EQ(tone.size(), 1u);
  // User tone 127 goes as one message addressed 05 7F 00 00.
  EXPECT_EQ(ByteString(tone[0].begin() + 6, tone[0].begin() + 10), (ByteString{0x05, 0x7F, 0x00, 0x00}));
  const auto perf = BuildUserLocationDump(*inst, UserLocationKind::Performance, 3);
  ASSERT_EQ(perf.size(), 1u);
  // A performance is its common message (87 bytes) followed by 16 part messages of 45 bytes each.
  // That makes 807 bytes and 17 messages, all in one dump entry.
  EXPECT_EQ(perf[0].size(), 87u + 16u * 45u);
  EXPECT_EQ(SplitSysex(perf[0]).size(), 17u);
  const auto kit = BuildUserLocationDump(*inst, UserLocationKind::DrumKit, 1);
  // A drum kit comes as 5 separate entries. Byte 8, the third address byte, of the last one is 04.
  ASSERT_EQ(kit.size(), 5u);
  EXPECT_EQ(kit[4][8], 0x04);
  // User location 128 is past the bank, so the dump is empty.
  EXPECT_TRUE(BuildUserLocationDump(*inst, UserLocationKind::Tone, 128).empty());
}

TEST(InitialRecords, BlocksHaveTheirSizesNamesAndKeyBytes) {
  EXPECT_EQ(InitialSystemBlock().size(), kSystemBlockSize);
  EXPECT_EQ(InitialPerformanceCommon().size(), kPerformanceCommonSize);
  EXPECT_EQ(InitialPart().size(), kPartSize);
  EXPECT_EQ(InitialTone().size(), kToneSize);
  EXPECT_EQ(NameAt(InitialPerformanceCommon(), 0), "BasicPerform");
  EXPECT_EQ(NameAt(InitialTone(), kToneNameOffset), "RS Choir    ");
  // Spot checks from the tables: last row starts, and the last byte of each block.
  EXPECT_EQ(InitialSystemBlock()[16], 0x01);
  EXPECT_EQ(InitialSystemBlock()[24], 0x07);
  EXPECT_EQ(InitialPerformanceCommon()[64], 0x24);
  EXPECT_EQ(InitialPerformanceCommon()[70], 0x64);
  EXPECT_EQ(InitialPart()[30], 0x42);
  EXPECT_EQ(InitialPart()[31], 0x04);
  EXPECT_EQ(InitialTone()[24], 0x4F);
  EXPECT_EQ(InitialTone()[42], 0x00);
  // Every byte of each initial record is below 80h, so each record can be sent unchanged in a DT1
  // message.
  for (const auto& block : {InitialSystemBlock(), InitialPerformanceCommon(), InitialPart(), InitialTone()})
    for (auto b : block) EXPECT_LT(b, 0x80);
}

TEST(InitialRecords, ReplaceWhenEmptyKeepsFullBlocks) {
  RsBuffer buf;
  // The Ensure functions return true only when they filled an empty block with its initial record.
  // A second call finds the block full and returns false.
  EXPECT_TRUE(EnsurePerformanceCommon(buf));
  EXPECT_FALSE(EnsurePerformanceCommon(buf));
  buf.Parts[4] = ByteString(32, 1);  // wrong length counts as empty
  EXPECT_TRUE(EnsurePart(buf, 4));
  EXPECT_EQ(buf.Parts[4], InitialPart());
  // A full part tone with one changed byte is kept, not reset to the initial record.
  buf.PartTones[1] = InitialTone();
  buf.PartTones[1][20] = 9;
  EXPECT_FALSE(EnsurePartTone(buf, 1));
  EXPECT_EQ(buf.PartTones[1][20], 9);
  // Filling part tone 2 also sets its mirrored name.
  EXPECT_TRUE(EnsurePartTone(buf, 2));
  EXPECT_EQ(buf.PartToneNames[2], "RS Choir    ");
  // Part 16 is out of range, so nothing is filled.
  EXPECT_FALSE(EnsurePart(buf, 16));
}

}  // namespace
}  // namespace patchora
