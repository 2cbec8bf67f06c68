/*
 * Checks the drum kit map. It covers how the two source bytes name the source kit and give its
 * index, and the texts and reset contents of the per-key blocks. It also covers the labels and
 * editors of the two send bytes after the kit's MFX block.
 */
#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "params/DrumKitMap.h"
#include "params/ParameterMap.h"

namespace patchora {
namespace {

TEST(DrumKitMap, SourceLineNamesTheSourceKit) {
  // Byte 0 is the group and byte 1 the number. Group 1 reads as PR, with numbers 0–10 shown
  // one-based. Any other group reads as GM, with numbers 0–8 shown from 12, so GM 0 gives index
  // 11. Anything past those ranges shows "?" and makes the source byte invalid.
  struct Case { std::uint8_t group, number; const char* line; std::optional<int> index; };
  const Case cases[] = {
      {1, 3, "PR: 04 STANDARD 3", 3}, {2, 0, "GM: 12 STANDART 1", 11}, {2, 1, "GM: 13 ROOM", 12},
      {1, 10, "PR: 11 RYTHM FX", 10}, {7, 8, "GM: 20 SFX", 19},        // any group but 1 is GM
      {1, 11, "?", std::nullopt},     {2, 9, "?", std::nullopt},
  };
  for (const auto& c : cases) {
    ByteString block0 = InitialBlock(MapKind::DrumCommon);
    block0[0] = c.group;
    block0[1] = c.number;
    EXPECT_EQ(DrumSourceLine(block0), c.line);
    EXPECT_EQ(SourceKitIndex(block0), c.index);
    EXPECT_EQ(IsValidParameter(MapKind::DrumCommon, block0, 1), c.index.has_value()) << c.line;
  }
}

TEST(DrumKitMap, KeyBlockTextsAndResetValues) {
  struct Case { int block; int value; const char* text; };
  // Block 1 shows the value minus 60, block 3 shows 64 as CNT and 0 as Rnd, and a block number
  // past the known ones gives "?".
  const Case cases[] = {{1, 0, "-60"}, {1, 127, "67"}, {1, 60, "0"}, {2, 110, "110"},
                        {3, 64, "CNT"}, {3, 0, "Rnd"}, {4, 5, "5"},  {5, 5, "?"}};
  for (const auto& c : cases) EXPECT_EQ(DrumKeyText(c.block, c.value), c.text);
  // Resetting fills all 128 keys: block 1 with 60, which shows as 0, and block 2 with 100.
  EXPECT_EQ(DrumKeyResetBlock(1), ByteString(128, 60));
  EXPECT_EQ(DrumKeyResetBlock(2), ByteString(128, 100));
  EXPECT_EQ(DrumKeyBlock(3)->caption, "PAN");
  EXPECT_EQ(DrumKeyBlock(4)->title, "Reverb");
  EXPECT_FALSE(DrumKeyBlock(0));
  // Key 36 is labelled C2, two octaves below key 60's C4.
  EXPECT_EQ(ParameterLabel(MapKind::DrumPan, 36), "C2");
}

TEST(DrumKitMap, SendBarsEditTheBytesAfterTheMfxBlock) {
  // The drum kit editor shows the reverb bar first (byte 36), then the chorus bar (byte 35);
  // bytes 23 and 24 lie inside the kit's MFX block.
  EXPECT_EQ(ParameterLabel(MapKind::DrumCommon, kDrumSendReverbOffset), "MFX Send -> Reverb");
  EXPECT_EQ(ParameterLabel(MapKind::DrumCommon, kDrumSendChorusOffset), "MFX Send -> Chorus");
  EXPECT_EQ(kDrumSendReverbOffset, 36u);
  EXPECT_EQ(kDrumSendChorusOffset, 35u);
  for (std::size_t offset : {kDrumSendChorusOffset, kDrumSendReverbOffset})
    EXPECT_EQ(ParameterMapOf(MapKind::DrumCommon)[offset].edit, EditKind::BarSlider) << offset;
  // The kit's MFX block starts at byte 14 and holds 21 bytes, so byte 23 lies inside it and bytes
  // 35 and 36 come right after it.
  EXPECT_EQ(ParameterMapOf(MapKind::DrumCommon)[23].rule, TextRule::Mfx);
}

}  // namespace
}  // namespace patchora
