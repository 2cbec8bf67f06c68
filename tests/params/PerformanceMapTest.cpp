#include <gtest/gtest.h>

#include "core/Instrument.h"
#include "core/InitialRecords.h"
#include "params/ParameterEdit.h"
#include "params/ParameterMap.h"
#include "params/PerformanceMap.h"
#include "params/RecordingOutput.h"  // test support

namespace patchora {
namespace {

using test::Dt1;
using test::RecordingOutput;

std::string Shown(const ByteString& common, std::size_t offset) {
  return ShownText(MapKind::PerformanceCommon, common, offset);
}

TEST(PerformanceMap, BlockOfWrongLengthIsReplacedByTheInitialCommon) {
  for (std::size_t length : {0u, 74u, 76u}) {
    ByteString common(length, 0x7F);
    EXPECT_TRUE(EnsureBlock(MapKind::PerformanceCommon, common));
    ASSERT_EQ(common, InitialPerformanceCommon());
    EXPECT_EQ(Shown(common, 0), "BasicPerform");
    EXPECT_EQ(Shown(common, kCommonChorusTypeOffset), "CHORUS 3");
    EXPECT_EQ(Shown(common, kCommonReverbTypeOffset), "HALL 2");
    EXPECT_EQ(Shown(common, kCommonTempoOffset), "124 BPM");
    EXPECT_EQ(Shown(common, kCommonOctaveRangeOffset), "-2");
    EXPECT_EQ(Shown(common, kCommonKeyboardModeOffset), "SINGLE");
  }
  ByteString whole = InitialPerformanceCommon();
  whole[14] = 99;
  EXPECT_FALSE(EnsureBlock(MapKind::PerformanceCommon, whole));
  EXPECT_EQ(whole[14], 99);
}

TEST(PerformanceMap, ValueTexts) {
  struct Case { std::size_t offset; std::uint8_t stored; const char* text; };
  const Case cases[] = {
      {kCommonTransmitChannelOffset, 16, "PART"}, {kCommonTransmitChannelOffset, 0, "Chn. 1"},
      {kCommonTransmitChannelOffset, 15, "Chn. 16"}, {52, 28, "-36"}, {52, 100, "36"}, {52, 64, "0"},
      {53, 60, "C4"}, {kCommonUpperPartOffset, 0, "PART 1"}, {kCommonLowerPartOffset, 15, "PART 16"},
      {61, 21, "AFTERTOUCH"}, {62, 44, "LIMITLESS"}, {63, 37, "BASS+UP+TOP"}, {64, 114, "HOUSE 2"},
      {68, 0, "REAL"}, {68, 1, "1"}, {69, 90, "90 %"}, {70, 0, "0 %"}, {kCommonSyncSourceOffset, 1, "MIDI"},
      {kCommonMfxSourceOffset, 2, "PERFORM"}, {kCommonMfxSourceOffset, 3, "?"}, {kCommonKeyboardModeOffset, 2, "DUAL"},
      {kCommonChorusTypeOffset, 7, "SHORT DELAY(FB)"}, {kCommonReverbTypeOffset, 7, "PANNING DELAY"},
      {kCommonArpeggioSwitchOffset, 1, "ON"},
  };
  for (const auto& c : cases) {
    ByteString common = InitialPerformanceCommon();
    common[c.offset] = c.stored;
    EXPECT_EQ(Shown(common, c.offset), c.text) << "byte " << c.offset;
  }
}

TEST(PerformanceMap, TempoIsTwoBytes) {
  struct Case { std::uint8_t high, low; const char* text; bool valid; };
  const Case cases[] = {{1, 122, "250 BPM", true}, {0, 20, "20 BPM", true}, {1, 123, "251 BPM", false},
                        {0, 19, "19 BPM", false}};
  for (const auto& c : cases) {
    ByteString common = InitialPerformanceCommon();
    common[kCommonTempoOffset] = c.high;
    common[kCommonTempoOffset + 1] = c.low;
    EXPECT_EQ(Shown(common, kCommonTempoOffset), c.text);
    EXPECT_EQ(Shown(common, kCommonTempoOffset + 1), c.text);  // either byte names the tempo
    EXPECT_EQ(IsValidParameter(MapKind::PerformanceCommon, common, kCommonTempoOffset + 1), c.valid) << c.text;
  }
}

class CommonEdit : public ::testing::Test {
 protected:
  void SetUp() override { EnsurePerformanceCommon(inst.Buffer); }
  ByteString& common() { return inst.Buffer.PerformanceCommon; }
  Instrument inst;
  RecordingOutput out;
};

TEST_F(CommonEdit, TempoGoesAsOneMessageWithBothBytes) {
  ASSERT_TRUE(EditTempo(inst, out, 128));
  EXPECT_EQ(common()[65], 1);
  EXPECT_EQ(common()[66], 0);
  ASSERT_EQ(out.sysex.size(), 1u);
  EXPECT_EQ(out.sysex[0], Dt1({0x01, 0x00, 0x00, 0x41, 0x01, 0x00}));
  // Editing one tempo byte still sends the pair from 41.
  ASSERT_TRUE(EditParameter(inst, out, BlockRef{BlockKind::PerformanceCommon}, 66, 100));
  EXPECT_EQ(out.sysex[1], Dt1({0x01, 0x00, 0x00, 0x41, 0x01, 0x64}));
}

TEST_F(CommonEdit, OutOfRangeValuesAreRefused) {
  const ByteString before = common();
  EXPECT_FALSE(EditTempo(inst, out, 19));
  EXPECT_FALSE(EditTempo(inst, out, 251));
  EXPECT_FALSE(EditParameter(inst, out, BlockRef{BlockKind::PerformanceCommon}, 66, 10));  // tempo 10
  EXPECT_FALSE(EditParameter(inst, out, BlockRef{BlockKind::PerformanceCommon}, 52, 101));  // transpose
  EXPECT_FALSE(EditParameter(inst, out, BlockRef{BlockKind::PerformanceCommon}, 51, 17));   // channel
  EXPECT_EQ(common(), before);
  EXPECT_TRUE(out.sysex.empty());
}

TEST_F(CommonEdit, NameIsPaddedAndSentPerCharacter) {
  ASSERT_TRUE(EditName(inst, out, BlockRef{BlockKind::PerformanceCommon}, "Strings"));
  EXPECT_EQ(Shown(common(), 0), "Strings     ");
  ASSERT_EQ(out.sysex.size(), 12u);
  EXPECT_EQ(out.sysex[0], Dt1({0x01, 0x00, 0x00, 0x00, 'S'}));
  for (std::uint8_t i = 7; i < 12; ++i) EXPECT_EQ(out.sysex[i], Dt1({0x01, 0x00, 0x00, i, ' '}));
  EXPECT_FALSE(EditName(inst, out, BlockRef{BlockKind::Part, 0}, "No name"));  // a part has no name
}

}  // namespace
}  // namespace patchora
