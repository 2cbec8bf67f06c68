#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "params/ParameterMap.h"
#include "params/ToneMap.h"
#include "params/RecordingOutput.h"  // test support

namespace patchora {
namespace {

using test::Dt1;
using test::RecordingOutput;

class ToneEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int p = 0; p < kPartCount; ++p) EnsurePartTone(inst.Buffer, p);
  }
  Instrument inst;
  RecordingOutput out;
};

TEST_F(ToneEdit, CutoffOfPartThreeStoresAndSendsOneMessage) {
  inst.Current.CurrentPart = 2;
  ASSERT_TRUE(SetToneByte(inst, out, 43, 64 + 10));
  EXPECT_EQ(inst.Buffer.PartTones[2][43], 74);
  ASSERT_EQ(out.sysex.size(), 1u);
  EXPECT_EQ(out.sysex[0], (ByteString{0xF0, 0x41, 0x10, 0x00, 0x3C, 0x12, 0x02, 0x02, 0x00, 0x2B, 0x4A, 0x07, 0xF7}));
  EXPECT_EQ(ShownToneValue(43, inst.Buffer.PartTones[2][43]), 10);
}

TEST_F(ToneEdit, LfoFilterSwitchTogglesOnAndOff) {
  ASSERT_TRUE(SetToneByte(inst, out, kToneLfoFilterSwitchOffset, 1));
  ASSERT_TRUE(SetToneByte(inst, out, kToneLfoFilterSwitchOffset, 0));
  EXPECT_EQ(out.sysex, (std::vector<ByteString>{Dt1({0x02, 0x00, 0x00, 0x2A, 1}), Dt1({0x02, 0x00, 0x00, 0x2A, 0})}));
}

TEST_F(ToneEdit, RenameSendsTwelveCharacterMessagesAndMirrorsTheName) {
  inst.Current.CurrentPart = 15;
  ASSERT_TRUE(SetToneName(inst, out, "Pad"));
  ASSERT_EQ(out.sysex.size(), 12u);
  const std::string expected = "Pad         ";
  for (std::uint8_t i = 0; i < 12; ++i)
    EXPECT_EQ(out.sysex[i], Dt1({0x02, 0x0F, 0x00, static_cast<std::uint8_t>(0x04 + i),
                                 static_cast<std::uint8_t>(expected[i])}));
  EXPECT_EQ(inst.Buffer.PartToneNames[15], expected);
}

TEST_F(ToneEdit, RefusedEditsStoreAndSendNothing) {
  const ByteString before = inst.Buffer.PartTones[0];
  EXPECT_FALSE(SetToneByte(inst, out, kToneLfoFilterSwitchOffset, 2));  // a switch is 0 or 1
  EXPECT_FALSE(SetToneByte(inst, out, 0, 3));                            // source group is 1-2
  EXPECT_FALSE(SetToneByte(inst, out, 16, 43));                          // MFX types 0-42
  EXPECT_FALSE(SetToneByte(inst, out, 48, 0));                           // past the block
  EXPECT_EQ(inst.Buffer.PartTones[0], before);
  inst.Buffer.PartTones[1].clear();
  inst.Current.CurrentPart = 1;
  EXPECT_FALSE(SetToneByte(inst, out, 43, 64));
  EXPECT_FALSE(SetToneName(inst, out, "Empty"));
  EXPECT_TRUE(inst.Buffer.PartTones[1].empty());
  EXPECT_TRUE(out.sysex.empty());
}

TEST(ToneMap, OffsetParametersShowValueMinus64AndSendsShowTheValue) {
  struct Case { std::size_t byte; int stored; int shown; const char* text; };
  const Case cases[] = {
      {39, 0, -64, "-64"}, {39, 127, 63, "63"}, {40, 64, 0, "0"},  {47, 74, 10, "10"},
      {37, 100, 100, "100"}, {38, 0, 0, "0"}, {42, 1, 1, "ON"},     {42, 0, 0, "OFF"},
  };
  for (const auto& c : cases) {
    ByteString tone = InitialTone();
    tone[c.byte] = static_cast<std::uint8_t>(c.stored);
    EXPECT_EQ(ShownToneValue(c.byte, c.stored), c.shown) << c.byte;
    EXPECT_EQ(ShownText(MapKind::Tone, tone, c.byte), c.text) << c.byte;
  }
  EXPECT_EQ(ParameterLabel(MapKind::Tone, 39), "LFO Rate");
  EXPECT_EQ(ToneParameterAddress(15, 0x2F), (SysexAddress{0x02, 0x0F, 0x00, 0x2F}));
}

TEST(ToneMap, SourceReferenceNamesThePresetToneWithThreeDigits) {
  Instrument inst;
  inst.ToneBanks[1][81].Name = "Choir Aahs  ";
  inst.ToneBanks[1][9].Name = "Tenth       ";
  inst.ToneBanks[4][127].Name = "Last Preset ";
  struct Case { std::uint8_t group, bank, number; const char* text; };
  const Case cases[] = {
      {1, 0, 81, "P:082 Choir Aahs  "},
      {1, 0, 9, "P:010 Tenth       "},
      {2, 1, 127, "P:512 Last Preset "},
      {1, 1, 0, "P:129 "},
      {0, 1, 5, "P:???"},  // the user bank pair does not occur in a tone
  };
  for (const auto& c : cases) {
    ByteString tone = InitialTone();
    tone[0] = c.group;
    tone[1] = c.bank;
    tone[2] = c.number;
    EXPECT_EQ(SourceReferenceText(tone, inst), c.text);
  }
}

}  // namespace
}  // namespace patchora
