#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "params/DrumKitMap.h"
#include "params/ParameterEdit.h"
#include "params/ParameterMap.h"
#include "params/RecordingOutput.h"  // test support

namespace patchora {
namespace {

using test::Dt1;
using test::RecordingOutput;

TEST(DrumKitMap, SourceLineNamesTheSourceKit) {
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
  const Case cases[] = {{1, 0, "-60"}, {1, 127, "67"}, {1, 60, "0"}, {2, 110, "110"},
                        {3, 64, "CNT"}, {3, 0, "Rnd"}, {4, 5, "5"},  {5, 5, "?"}};
  for (const auto& c : cases) EXPECT_EQ(DrumKeyText(c.block, c.value), c.text);
  EXPECT_EQ(DrumKeyResetBlock(1), ByteString(128, 60));
  EXPECT_EQ(DrumKeyResetBlock(2), ByteString(128, 100));
  EXPECT_EQ(DrumKeyBlock(3)->caption, "PAN");
  EXPECT_EQ(DrumKeyBlock(4)->title, "Reverb");
  EXPECT_FALSE(DrumKeyBlock(0));
  EXPECT_EQ(ParameterLabel(MapKind::DrumPan, 36), "C2");
}

class DrumEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int kit = 0; kit < 2; ++kit)
      for (int block = 0; block < 5; ++block)
        inst.Buffer.DrumKitBlocks[DrumKitBlockIndex(kit, block)] =
            InitialBlock(block == 0 ? MapKind::DrumCommon : DrumKeyBlock(block)->kind);
  }
  Instrument inst;
  RecordingOutput out;
};

TEST_F(DrumEdit, SendBarsEditTheBytesAfterTheMfxBlock) {
  // The reverb bar comes first on screen and writes byte 36; the chorus bar byte 35.
  EXPECT_EQ(DrumSendBarLabel(0), "MFX Send -> Reverb");
  EXPECT_EQ(DrumSendBarLabel(1), "MFX Send -> Chorus");
  ASSERT_EQ(DrumSendBarOffset(0), 36u);
  ASSERT_EQ(DrumSendBarOffset(1), 35u);
  EXPECT_FALSE(DrumSendBarOffset(2));
  const BlockRef kit2{BlockKind::TempDrumBlock, 1, 0};
  ASSERT_TRUE(EditParameter(inst, out, kit2, *DrumSendBarOffset(0), 90));
  ASSERT_TRUE(EditParameter(inst, out, kit2, *DrumSendBarOffset(1), 45));
  EXPECT_EQ(out.sysex, (std::vector<ByteString>{Dt1({0x03, 0x01, 0x00, 0x24, 90}), Dt1({0x03, 0x01, 0x00, 0x23, 45})}));
  EXPECT_EQ(ShownText(MapKind::DrumCommon, inst.Buffer.DrumKitBlocks[1], 36), "90");
  EXPECT_EQ(ParameterLabel(MapKind::DrumCommon, 35), "MFX Send -> Chorus");
}

TEST_F(DrumEdit, KeyLevelAndBlockReset) {
  ASSERT_TRUE(EditParameter(inst, out, BlockRef{BlockKind::TempDrumBlock, 1, 2}, 36, 110));
  EXPECT_EQ(out.sysex.back(), Dt1({0x03, 0x01, 0x02, 0x24, 0x6E}));
  ASSERT_TRUE(ResetDrumKeyBlock(inst, out, 0, 3));
  ByteString expected{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x03, 0x00, 0x03, 0x00};
  expected.insert(expected.end(), 128, 0x40);
  expected.push_back(static_cast<std::uint8_t>((128 - (3 + 3 + 128 * 0x40) % 128) % 128));
  expected.push_back(0xF7);
  EXPECT_EQ(out.sysex.back(), expected);
  EXPECT_EQ(ShownText(MapKind::DrumPan, inst.Buffer.DrumKitBlocks[DrumKitBlockIndex(0, 3)], 127), "CNT");
  EXPECT_FALSE(ResetDrumKeyBlock(inst, out, 0, 0));
  EXPECT_FALSE(ResetDrumKeyBlock(inst, out, 2, 1));
}

}  // namespace
}  // namespace patchora
