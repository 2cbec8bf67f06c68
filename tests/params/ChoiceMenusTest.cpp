#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "params/ChoiceMenus.h"
#include "params/ParameterMap.h"
#include "params/RecordingOutput.h"  // test support

namespace patchora {
namespace {

using test::Dt1;
using test::RecordingOutput;

TEST(ChoiceMenus, EntryTextsAreExact) {
  struct Case { ChoiceMenu menu; std::size_t size; std::size_t index; const char* text; };
  const Case cases[] = {
      {ChoiceMenu::KeyboardMode, 3, 1, "SPLIT"},         {ChoiceMenu::ChorusType, 8, 7, "SHORTDELAY (FBK)"},
      {ChoiceMenu::ChorusType, 8, 4, "FEEDBACK CHORUS"}, {ChoiceMenu::ReverbType, 8, 7, "PANNING DELAY"},
      {ChoiceMenu::SyncSource, 2, 0, "INTR"},            {ChoiceMenu::TransmitChannel, 17, 15, "Chn. 16"},
      {ChoiceMenu::TransmitChannel, 17, 16, "PART"},     {ChoiceMenu::Part, 16, 0, "PART 1"},
      {ChoiceMenu::ControlAssign, 22, 14, "LOF DEPTH"},  {ChoiceMenu::ControlAssign, 22, 19, "MFX-1 (RATE)"},
      {ChoiceMenu::ControlAssign, 22, 20, "MFX-2 (RESET)"}, {ChoiceMenu::ControlAssign, 22, 21, "AFTERTOUCH"},
      {ChoiceMenu::MfxSource, 3, 2, "PERFORM"},          {ChoiceMenu::OctaveRange, 7, 0, "-3"},
      {ChoiceMenu::OctaveRange, 7, 3, "0"},              {ChoiceMenu::OctaveRange, 7, 6, "+3"},
  };
  for (const auto& c : cases) {
    const auto entries = ChoiceMenuEntries(c.menu);
    ASSERT_EQ(entries.size(), c.size) << c.text;
    EXPECT_EQ(entries[c.index], c.text);
  }
}

class Choice : public ::testing::Test {
 protected:
  void SetUp() override { EnsurePerformanceCommon(inst.Buffer); }
  Instrument inst;
  RecordingOutput out;
};

TEST_F(Choice, OctavePlusOneStoresFourAndShowsPlainOneLater) {
  const auto text = ApplyChoice(inst, out, ChoiceMenu::OctaveRange, 4, 67);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "+1");
  EXPECT_EQ(inst.Buffer.PerformanceCommon[67], 4);
  EXPECT_EQ(out.sysex, std::vector<ByteString>{Dt1({0x01, 0x00, 0x00, 0x43, 4})});
  EXPECT_EQ(ShownText(MapKind::PerformanceCommon, inst.Buffer.PerformanceCommon, 67), "1");
}

TEST_F(Choice, MenusWriteOnlyTheirOwnBytes) {
  EXPECT_TRUE(ApplyChoice(inst, out, ChoiceMenu::Part, 3, 55));
  EXPECT_TRUE(ApplyChoice(inst, out, ChoiceMenu::ControlAssign, 21, 61));
  EXPECT_EQ(out.sysex, (std::vector<ByteString>{Dt1({0x01, 0x00, 0x00, 0x37, 3}), Dt1({0x01, 0x00, 0x00, 0x3D, 21})}));
  const ByteString before = inst.Buffer.PerformanceCommon;
  EXPECT_FALSE(ApplyChoice(inst, out, ChoiceMenu::Part, 3, 56));
  EXPECT_FALSE(ApplyChoice(inst, out, ChoiceMenu::ControlAssign, 0, 62));
  EXPECT_FALSE(ApplyChoice(inst, out, ChoiceMenu::ChorusType, 0, 20));
  EXPECT_FALSE(ApplyChoice(inst, out, ChoiceMenu::KeyboardMode, 3, 74));
  EXPECT_FALSE(ApplyChoice(inst, out, ChoiceMenu::KeyboardMode, -1, 74));
  EXPECT_EQ(inst.Buffer.PerformanceCommon, before);
  EXPECT_EQ(out.sysex.size(), 2u);
  EXPECT_EQ(ChoiceMenuByte(ChoiceMenu::TransmitChannel), 51u);
  EXPECT_FALSE(ChoiceMenuByte(ChoiceMenu::ControlAssign));
}

}  // namespace
}  // namespace patchora
